// Documents and their multi-document template: one document, one MDI child
// frame and one view inside it.
//
// The template owns its documents: a document lives from OpenNewDocument
// until its OnCloseDocument, which destroys the frame (and with it the view)
// and then deletes the document. Frames and views delete themselves when
// their windows go.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "MdiChild.h"
#include "MdiFrame.h"

namespace fw {

class CDocTemplate;

class CDocument {
public:
  CDocument() = default;
  virtual ~CDocument() = default;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // After construction, before the frame exists. FALSE: the document is
  // deleted again and nothing is opened.
  virtual BOOL OnNewDocument() { return TRUE; }
  // Stores the title and shows it as the frame's caption.
  virtual void SetTitle(const std::wstring& title);
  const std::wstring& GetTitle() const { return m_strTitle; }
  // Destroys the frame and deletes this document: nothing of it may be used
  // after the call.
  virtual void OnCloseDocument();

  CMDIChildWnd* GetFrame() const { return m_pFrame; }
  CWnd* GetView() const { return m_pView; }
  CDocTemplate* GetDocTemplate() const { return m_pTemplate; }

private:
  friend class CDocTemplate;
  std::wstring m_strTitle;
  CDocTemplate* m_pTemplate = nullptr;
  CMDIChildWnd* m_pFrame = nullptr;
  CWnd* m_pView = nullptr;
};

class CDocTemplate {
public:
  // Each maker returns a new object or null. The frame maker only constructs
  // the frame; the template creates its window, and the frame deletes itself
  // when its window goes (PostNcDestroy). The view maker creates the
  // view's window as a child of the given frame window (filling it) and
  // returns the object, which then deletes itself when its window goes.
  struct Makers {
    std::function<CDocument*()> document;
    std::function<CMDIChildWnd*(CDocument*)> frame;
    std::function<CWnd*(CDocument*, CMDIChildWnd*)> view;
    // The frames' window class (registered by the caller); null: the
    // framework's own.
    LPCWSTR frameClass = nullptr;
  };

  CDocTemplate(UINT resourceId, Makers makers);
  // Deletes the documents still open (their windows are gone by then).
  ~CDocTemplate();
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  // A new untitled document with its frame (active, shown) and view in
  // mdiFrame's client. Null, with nothing left behind, when any part could
  // not be made.
  CDocument* OpenNewDocument(CMDIFrameWnd* mdiFrame);

  UINT GetResourceId() const { return m_nResourceId; }
  const std::vector<CDocument*>& Documents() const { return m_documents; }

private:
  friend class CDocument;
  void RemoveDocument(CDocument* doc);

  UINT m_nResourceId;
  Makers m_makers;
  std::vector<CDocument*> m_documents;
};

}  // namespace fw
