#pragma once
// The OLE side of dragging nodes: the data a drag offers, the source that
// ends it on the mouse button's release, and the target each tree view
// registers. The objects live as long as their owner (the view, or the one
// drag in progress); their reference counts only keep OLE's books.
//
// A drag offers two formats: "Virtual Tree Data", which names this process
// and the view the drag started in (the only format a drop accepts), and
// CF_UNICODETEXT with the node's text, for other programs.
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelkora::ui {

// OLE for the calling thread while the object lives; Ok() false when the
// thread's COM mode does not allow it.
class OleSession {
 public:
  OleSession() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleSession() {
    if (ok_) OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

// What "Virtual Tree Data" carries.
struct DragOrigin {
  DWORD processId = 0;
  std::uintptr_t view = 0;  // the view the drag started in
};

UINT TreeDataFormat();

// The origin a data object names, when it offers "Virtual Tree Data".
std::optional<DragOrigin> DragOriginOf(IDataObject& data);

class TreeDataObject final : public IDataObject {
 public:
  TreeDataObject(DragOrigin origin, std::u16string text) : origin_(origin), text_(std::move(text)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  DragOrigin origin_;
  std::u16string text_;
  std::atomic<ULONG> references_{1};
};

class TreeDropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  std::atomic<ULONG> references_{1};
};

class TreeDropTarget final : public IDropTarget {
 public:
  // Each returns the effect to show: DROPEFFECT_MOVE or DROPEFFECT_NONE.
  struct Handlers {
    std::function<DWORD(IDataObject& data, POINT screen)> over;
    std::function<DWORD(IDataObject& data, POINT screen)> drop;
    std::function<void()> leave;
  };
  explicit TreeDropTarget(Handlers handlers) : handlers_(std::move(handlers)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  Handlers handlers_;
  IDataObject* data_ = nullptr;  // between DragEnter and DragLeave or Drop
  std::atomic<ULONG> references_{1};
};

}  // namespace zelkora::ui
