// Placement of the picture on the main window's empty background.
#pragma once

namespace core {

struct BackgroundPoint {
  int x = 0;
  int y = 0;
};

// Where a picture of bitmapWidth x bitmapHeight goes on a frame whose client
// area is clientWidth x clientHeight: centred, with room left for the
// Outlook bar (170) and the bars above and below (150), and never above or
// left of the corner when the frame is smaller than the picture.
BackgroundPoint BackgroundOrigin(int clientWidth, int clientHeight, int bitmapWidth, int bitmapHeight);

}  // namespace core
