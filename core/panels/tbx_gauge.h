// The arithmetic of the TBX bar gauge: how many segment pictures fit, how
// many value units one segment stands for, and which segments are lit. The
// window only copies the pictures this model names.
#pragma once

#include <cstdint>

namespace core {
namespace tbx {

class GaugeModel {
public:
  enum Orientation : uint16_t { kHorizontal = 0, kVertical = 1 };
  enum class Picture { kNone, kUnlit, kLit, kOverLimit };

  // Horizontal gauges have no over-limit zone; vertical ones start with the
  // limit segment 20.
  explicit GaugeModel(Orientation orientation);

  // Fits pictures of pictureLength (width or height) into clientLength. A
  // missing picture (length 0 or less) or one larger than the gauge gives no
  // segment, so the gauge shows its background only.
  void Layout(int clientLength, int pictureLength);

  // Clamps into [minimum, maximum]. False when the value was already held
  // (nothing to redraw).
  bool SetValue(double value);
  // Stores the range, clamps the held value with the maximum given, then
  // sets the step. Vertical: the limit segment marks the given maximum, and
  // the segments above it continue the scale beyond it.
  void SetRange(double minimum, double maximum, uint16_t limitSegment);

  // Segment i (0 to segment count) is lit while value / step >= i: the value
  // itself is divided, not its distance from the minimum. A step that is not
  // a finite positive number (empty range, no segments, limit segment 0 on
  // the vertical gauge) lights nothing.
  bool IsLit(int segment) const;
  Picture PictureOf(int segment) const;
  // Top-left corner of segment i, in client pixels; segment 0 may start
  // outside the client area, only its remainder shows.
  int OffsetOf(int segment, int clientLength, int pictureLength) const;

  Orientation GetOrientation() const { return m_orientation; }
  uint16_t SegmentCount() const { return m_nSegments; }
  uint16_t LimitSegment() const { return m_nLimitSegment; }
  double Value() const { return m_value; }
  double Minimum() const { return m_minimum; }
  double Maximum() const { return m_maximum; }
  double Step() const { return m_step; }

private:
  Orientation m_orientation;
  uint16_t m_nSegments = 0;
  uint16_t m_nLimitSegment = 0;
  double m_value = 0;
  double m_minimum = 0;
  double m_maximum = 100.0;
  double m_step = 0;
};

}  // namespace tbx
}  // namespace core
