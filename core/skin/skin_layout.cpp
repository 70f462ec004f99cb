#include "skin/skin_layout.h"

namespace core {
namespace {

SkinDraw Op(SkinOp op, int32_t x = 0, int32_t y = 0, int32_t cx = 0, int32_t cy = 0) {
  SkinDraw d{op, x, y, cx, cy, SkinRect{}};
  return d;
}

SkinDraw Slice(int32_t x, int32_t y, const SkinRect& src) {
  SkinDraw d = Op(SkinOp::kSlice);
  d.x = x;
  d.y = y;
  d.cx = src.Width();
  d.cy = src.Height();
  d.src = src;
  return d;
}

void PlanFrame(std::vector<SkinDraw>& out, int32_t cx, int32_t cy, const FrameSlices& s, bool fill) {
  if (fill) out.push_back(Op(SkinOp::kFill, 0, 0, cx, cy));
  // 64-bit positions: a step near INT32_MAX must not wrap the loop.
  if (cx > 0) {
    if (s.top.Width() > 0)
      for (int64_t x = 0; x < cx; x += s.top.Width()) out.push_back(Slice(static_cast<int32_t>(x), 0, s.top));
    if (s.bottom.Width() > 0)
      for (int64_t x = 0; x < cx; x += s.bottom.Width())
        out.push_back(Slice(static_cast<int32_t>(x), cy - s.bottom.Height(), s.bottom));
  }
  if (cy > 0) {
    if (s.left.Height() > 0)
      for (int64_t y = 0; y < cy; y += s.left.Height()) out.push_back(Slice(0, static_cast<int32_t>(y), s.left));
    if (s.right.Height() > 0)
      for (int64_t y = 0; y < cy; y += s.right.Height())
        out.push_back(Slice(cx - s.right.Width(), static_cast<int32_t>(y), s.right));
  }
  out.push_back(Slice(0, 0, s.topLeft));
  out.push_back(Slice(cx - s.topRight.Width(), 0, s.topRight));
  out.push_back(Slice(0, cy - s.bottomLeft.Height(), s.bottomLeft));
  out.push_back(Slice(cx - s.bottomRight.Width(), cy - s.bottomRight.Height(), s.bottomRight));
  out.push_back(Op(SkinOp::kCaption));
}

}  // namespace

std::vector<SkinDraw> PlanBackground(int32_t style, int32_t cx, int32_t cy, int32_t picW, int32_t picH,
                                     const FrameSlices& slices, bool fill) {
  std::vector<SkinDraw> out;
  switch (style) {
    case kBkTiled:
      if (picW <= 0 || picH <= 0) break;
      for (int64_t y = 0; y < cy; y += picH)
        for (int64_t x = 0; x < cx; x += picW)
          out.push_back(Op(SkinOp::kPicture, static_cast<int32_t>(x), static_cast<int32_t>(y), picW, picH));
      break;
    case kBkStretched: out.push_back(Op(SkinOp::kStretch, 0, 0, cx, cy)); break;
    case kBkCentred:
      out.push_back(Op(SkinOp::kDefaultErase));
      // Integer halves round toward zero, as C++ division does.
      out.push_back(Op(SkinOp::kPicture, (cx - picW) / 2, (cy - picH) / 2, picW, picH));
      out.push_back(Op(SkinOp::kCaption));
      break;
    case kBkFrame: PlanFrame(out, cx, cy, slices, fill); break;
    default: break;
  }
  return out;
}

bool CaptionIsMultiLine(const std::wstring& text) {
  return text.size() > 1 && text.find(L'\n', 1) != std::wstring::npos;
}

}  // namespace core
