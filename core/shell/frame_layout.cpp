#include "shell/frame_layout.h"

namespace core {

BackgroundPoint BackgroundOrigin(int clientWidth, int clientHeight, int bitmapWidth, int bitmapHeight) {
  // Widen before subtracting: sizes come from the window system and the
  // difference must not overflow.
  const long long x = (static_cast<long long>(clientWidth) - bitmapWidth - 170) / 2;
  const long long y = (static_cast<long long>(clientHeight) - bitmapHeight - 150) / 2;
  BackgroundPoint p;
  p.x = x < 0 ? 0 : static_cast<int>(x);
  p.y = y < 0 ? 0 : static_cast<int>(y);
  return p;
}

}  // namespace core
