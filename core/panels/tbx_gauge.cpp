#include "panels/tbx_gauge.h"

#include <cmath>

namespace core {
namespace tbx {

namespace {

bool UsableStep(double step) { return std::isfinite(step) && step > 0; }

double Divide(double width, double parts) { return parts > 0 ? width / parts : 0; }

}  // namespace

GaugeModel::GaugeModel(Orientation orientation)
    : m_orientation(orientation), m_nLimitSegment(orientation == kVertical ? 20 : 0) {}

void GaugeModel::Layout(int clientLength, int pictureLength) {
  m_nSegments = 0;
  if (pictureLength > 0 && clientLength >= pictureLength) {
    const int count = clientLength / pictureLength;
    m_nSegments = static_cast<uint16_t>(count > 0xFFFF ? 0xFFFF : count);
  }
  m_step = Divide(m_maximum - m_minimum, m_nSegments);
}

bool GaugeModel::SetValue(double value) {
  if (value == m_value) return false;
  if (value > m_maximum) value = m_maximum;
  if (value < m_minimum) value = m_minimum;
  m_value = value;
  return true;
}

void GaugeModel::SetRange(double minimum, double maximum, uint16_t limitSegment) {
  m_minimum = minimum;
  m_maximum = maximum;
  if (m_value > maximum) m_value = maximum;
  if (m_value < minimum) m_value = minimum;
  if (m_orientation == kHorizontal) {
    m_step = Divide(maximum - minimum, m_nSegments);
  } else {
    m_step = Divide(maximum - minimum, limitSegment);
    if (UsableStep(m_step)) m_maximum = maximum + (static_cast<int>(m_nSegments) - limitSegment) * m_step;
  }
  m_nLimitSegment = limitSegment;
}

bool GaugeModel::IsLit(int segment) const {
  if (!UsableStep(m_step) || segment < 0 || segment > m_nSegments) return false;
  return m_value / m_step >= segment;
}

GaugeModel::Picture GaugeModel::PictureOf(int segment) const {
  // Without a whole segment the gauge is background only.
  if (m_nSegments == 0 || segment < 0 || segment > m_nSegments) return Picture::kNone;
  if (!IsLit(segment)) return Picture::kUnlit;
  if (m_orientation == kVertical && m_nLimitSegment != 0 && segment > m_nLimitSegment) return Picture::kOverLimit;
  return Picture::kLit;
}

int GaugeModel::OffsetOf(int segment, int clientLength, int pictureLength) const {
  const int fromFirst = m_nSegments - segment;  // the first drawn is the top segment
  if (m_orientation == kHorizontal) return clientLength - (fromFirst + 1) * pictureLength;
  return fromFirst * pictureLength;
}

}  // namespace tbx
}  // namespace core
