#include "Document.h"

#include <algorithm>

namespace fw {

void CDocument::SetTitle(const std::wstring& title) {
  m_strTitle = title;
  if (m_pFrame && m_pFrame->m_hWnd) m_pFrame->SetWindowText(title.c_str());
}

void CDocument::OnCloseDocument() {
  CMDIChildWnd* frame = m_pFrame;
  m_pFrame = nullptr;
  m_pView = nullptr;
  if (frame && frame->m_hWnd) {
    if (frame->GetMDIFrame())
      frame->MDIDestroy();
    else
      frame->DestroyWindow();
  }
  if (m_pTemplate) m_pTemplate->RemoveDocument(this);
  delete this;
}

CDocTemplate::CDocTemplate(UINT resourceId, Makers makers) : m_nResourceId(resourceId), m_makers(std::move(makers)) {}

CDocTemplate::~CDocTemplate() {
  std::vector<CDocument*> left;
  left.swap(m_documents);
  for (CDocument* doc : left) {
    doc->m_pTemplate = nullptr;
    delete doc;
  }
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), doc), m_documents.end());
  doc->m_pTemplate = nullptr;
}

CDocument* CDocTemplate::OpenNewDocument(CMDIFrameWnd* mdiFrame) {
  if (!mdiFrame || !m_makers.document || !m_makers.frame || !m_makers.view) return nullptr;
  CDocument* doc = m_makers.document();
  if (!doc) return nullptr;
  if (!doc->OnNewDocument()) {
    delete doc;
    return nullptr;
  }
  CMDIChildWnd* frame = m_makers.frame(doc);
  if (!frame) {
    delete doc;
    return nullptr;
  }
  // Created hidden, so the view is in place before the frame is first drawn.
  if (!frame->Create(mdiFrame, doc->GetTitle(), WS_OVERLAPPEDWINDOW, m_makers.frameClass)) {
    delete frame;
    delete doc;
    return nullptr;
  }
  CWnd* view = m_makers.view(doc, frame);
  if (!view) {
    frame->MDIDestroy();  // the frame deletes itself with its window
    delete doc;
    return nullptr;
  }
  doc->m_pTemplate = this;
  doc->m_pFrame = frame;
  doc->m_pView = view;
  m_documents.push_back(doc);
  frame->ShowWindow(SW_SHOW);
  frame->MDIActivate();
  return doc;
}

}  // namespace fw
