// The document's sample store as a graph reads it: one record by number,
// only the fields the graph plots, and no number past what the graph has
// been told about (a sample the decoder stored a moment before the view
// counted it stays out of the picture until then).
#pragma once
#include <cstdint>

#include "device/records.h"
#include "device/sample_store.h"
#include "graph/graph_model.h"
#include "graph/graph_page.h"

class CGraphSamples : public core::IGraphSamples {
public:
  CGraphSamples(const core::SampleStore* store, uint32_t count) : m_pStore(store), m_nCount(count) {}

  bool Get(uint32_t number, core::GraphSample& out) const override {
    core::SampleRecord r;
    if (!m_pStore || number == 0 || number > m_nCount || !m_pStore->Get(number, &r)) return false;
    out = core::ToGraphSample(r);
    return true;
  }

private:
  const core::SampleStore* m_pStore;  // the document's, not owned
  uint32_t m_nCount;
};
