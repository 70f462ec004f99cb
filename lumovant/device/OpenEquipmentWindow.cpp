// Opening a device window of either generation from the application's
// pending device record.
#include "app/LumovaApp.h"
#include "device/GraphDoc.h"
#include "device/GraphFormView.h"
#include "device/GraphFrame.h"
#include "device/OldGraphDoc.h"
#include "device/OldGraphFormView.h"
#include "device/OldGraphFrame.h"
#include "res/resource.h"
#include "shell/MainFrame.h"

namespace {

template <class Doc, class Frame, class View>
fw::CDocTemplate::Makers MakersFor() {
  fw::CDocTemplate::Makers m;
  m.document = [] { return new Doc(); };
  m.frame = [](fw::CDocument* doc) -> fw::CMDIChildWnd* {
    return new Frame(static_cast<Doc*>(doc)->GetDeviceNumber());
  };
  m.view = [](fw::CDocument* doc, fw::CMDIChildWnd* frame) -> fw::CWnd* {
    auto* d = static_cast<Doc*>(doc);
    auto* view = new View(d);
    if (!view->Create(frame)) {
      delete view;
      return nullptr;
    }
    // Both links before the graphs are made.
    d->AttachView(view);
    static_cast<CDeviceFrame*>(frame)->Attach(doc, view);
    return view;
  };
  m.frameClass = CDeviceFrame::kFrameClass;  // the program's icon on every device window
  return m;
}

struct DeviceWindow {
  IDeviceWindowDoc* doc = nullptr;
  core::ISerialSink* sink = nullptr;
  HWND view = nullptr;
};

DeviceWindow OpenWindow(CLumovaApp& app, uint32_t category) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame || !frame->m_hWnd) return {};
  if (!CDeviceFrame::RegisterFrameClass()) return {};
  fw::CDocTemplate::Makers makers = category == 1 ? MakersFor<CGraphDoc, CGraphFrame, CGraphFormView>()
                                                  : MakersFor<COldGraphDoc, COldGraphFrame, COldGraphFormView>();
  auto docTemplate = std::make_unique<fw::CDocTemplate>(IDR_MENU_MAIN, std::move(makers));
  fw::CDocument* doc = docTemplate->OpenNewDocument(frame);
  app.m_docTemplates.push_back(std::move(docTemplate));
  if (!doc) return {};
  doc->SetTitle(std::wstring());
  DeviceWindow w;
  if (category == 1) {
    auto* d = static_cast<CGraphDoc*>(doc);
    w = {d, d, d->GetFormView() ? d->GetFormView()->m_hWnd : nullptr};
  } else {
    auto* d = static_cast<COldGraphDoc*>(doc);
    w = {d, d, doc->GetView() ? doc->GetView()->m_hWnd : nullptr};
  }
  return w;
}

}  // namespace

void CLumovaApp::OpenEquipmentWindow() {
  CMainFrame* frame = g_pMainFrame;
  const uint32_t number = m_nPendingDeviceNumber;
  const uint32_t category = number / 1000;
  auto clearPending = [this] {
    m_nPendingPort = 0;
    m_nPendingModel = 0;
    m_nPendingDeviceNumber = 0;
  };
  if (!frame) return clearPending();
  if (!frame->FindDeviceWindow(number)) {
    if (category != 1 && category != 2) return clearPending();
    const DeviceWindow w = OpenWindow(*this, category);
    if (!w.doc) return clearPending();
    w.doc->CreateGraphs();
    if (m_nPendingPort != 0) frame->AddConnectedEquipment(number, m_nPendingPort);
    frame->AddDeviceWindow(number, w.doc, w.sink, w.view);
    if (m_nPendingPort != 0) w.doc->OpenMainPanel();
    if (frame->Server().Reporting()) frame->Server().Link().SendEquipmentPresence(number, w.doc->GetModel(), true);
  }
  frame->RebuildControlList(m_nPendingModel, number, 0);
  clearPending();
}
