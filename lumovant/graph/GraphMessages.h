// Messages between a trend graph, its scroll slider and its form view.
#pragma once
#include <windows.h>

// Graph to its form view (sent) whenever its scroll offset changes: wParam
// the graph's position (0 upper, 1 lower), lParam the new offset. The view
// moves the other graph to the same offset, so both show the same samples.
constexpr UINT WM_GRAPH_SCROLLED = WM_USER + 101;

// Slider to its graph (sent): wParam the slider position 0..100, lParam 1
// while the thumb is dragged, 0 at the end of a drag and after a resize.
constexpr UINT WM_SLIDER_MOVED = WM_USER + 103;
