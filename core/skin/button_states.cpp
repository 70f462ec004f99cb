#include "skin/button_states.h"

namespace core {

const BtnSkinLook& BtnSkinLookFor(BtnVariant variant) {
  static const BtnSkinLook kMainLook{L"Microsoft Sans Serif", false, false, false};
  static const BtnSkinLook kUpdaterLook{L"Verdana", true, true, true};
  return variant == BtnVariant::Updater ? kUpdaterLook : kMainLook;
}

int ClampBtnStates(int nStates) {
  if (nStates < 1) return 1;
  if (nStates > 4) return 4;
  return nStates;
}

BtnState BtnStateFromItem(bool disabled, bool selected, bool hover) {
  if (disabled) return kBtnDisabled;
  if (selected) return kBtnPressed;
  if (hover) return kBtnHover;
  return kBtnNormal;
}

int BtnStripImage(int nStates, BtnState state, BtnVariant variant) {
  // Rows: images in the strip; columns: state numbers 0 disabled, 1 pressed,
  // 2 hover, 3 normal.
  static const int kImage[4][4] = {
      {0, 0, 0, 0},
      {1, 1, 0, 0},
      {2, 1, 0, 0},
      {3, 2, 1, 0},
  };
  const int n = ClampBtnStates(nStates);
  int s = static_cast<int>(state);
  if (s < 0 || s > 3) s = kBtnNormal;
  if (n == 2 && s == kBtnDisabled && BtnSkinLookFor(variant).twoImageDisabledFirst) return 0;
  return kImage[n - 1][s];
}

int BtnStateWidth(int stripWidth, int nStates) {
  if (stripWidth <= 0) return 0;
  return stripWidth / ClampBtnStates(nStates);
}

SkinRect BtnStripCell(int image, int stateWidth, int stateHeight) {
  SkinRect r;
  r.left = image * stateWidth;
  r.top = 0;
  r.right = r.left + stateWidth;
  r.bottom = stateHeight;
  return r;
}

std::vector<CaptionPiece> PlanBtnCaption(const std::wstring& text, const SkinRect& rc, bool twoLines, bool center) {
  std::vector<CaptionPiece> out;
  if (text.empty()) return out;
  const CaptionFormat line = center ? CaptionFormat::kCenteredLine : CaptionFormat::kLeftLine;
  const size_t lf = text.find(L'\n', 1);
  if (lf != std::wstring::npos && twoLines) {
    const int mid = rc.top + (rc.bottom - rc.top) / 2;
    CaptionPiece upper{0, lf, {rc.left, rc.top - 2, rc.right, mid}, line};
    CaptionPiece lower{lf + 1, text.size() - lf - 1, {rc.left, mid, rc.right, rc.bottom + 2}, line};
    if (upper.length) out.push_back(upper);
    if (lower.length) out.push_back(lower);
    return out;
  }
  CaptionFormat whole = line;
  if (lf != std::wstring::npos && center) whole = CaptionFormat::kCenteredTopLines;
  out.push_back({0, text.size(), rc, whole});
  return out;
}

}  // namespace core
