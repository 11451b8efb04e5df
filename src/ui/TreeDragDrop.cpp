/*
 * Implements OLE drag and drop for the trees. TreeDataObject offers two formats: the DragOrigin
 * bytes under a registered private format, and the dragged text as CF_UNICODETEXT. DragOriginOf
 * reads the first of these back from any data object. TreeDropSource ends the drag on Escape or on
 * release of the left button. TreeDropTarget passes hover, leave and drop to the handlers in
 * handlers_ and keeps the entered data object between DragEnter and DragLeave or Drop; its hover,
 * leave and drop calls turn exceptions into error results.
 */
#include "ui/TreeDragDrop.h"

#include <shlobj.h>

#include <cstring>
#include <exception>

#include "kit/UnexpectedError.h"

namespace zelkora::ui {
namespace {

// A global memory block is the only medium offered or asked for.
FORMATETC FormatOf(UINT format) { return {static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool Offers(const FORMATETC& format, UINT wanted) {
  return format.cfFormat == wanted && (format.tymed & TYMED_HGLOBAL) != 0 && format.dwAspect == DVASPECT_CONTENT;
}

HGLOBAL BlockOf(const void* bytes, std::size_t size) {
  // The caller owns the returned block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return nullptr;
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, bytes, size);
  GlobalUnlock(block);
  return block;
}

template <typename Interface, typename Self>
HRESULT QueryFor(Self* self, REFIID own, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, own)) {
    *object = static_cast<Interface*>(self);
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Nothing may leave a call that OLE makes.
template <typename Call>
HRESULT Guarded(Call&& call) {
  try {
    return call();
  } catch (...) {
    ReportUnexpectedError(std::current_exception());
    return E_UNEXPECTED;
  }
}

POINT PointOf(POINTL point) { return {point.x, point.y}; }

}  // namespace

UINT TreeDataFormat() {
  // Registered once per process; the same name yields the same id in every process, so the origin
  // can be read across windows.
  static const UINT format = RegisterClipboardFormatW(L"Virtual Tree Data");
  return format;
}

std::optional<DragOrigin> DragOriginOf(IDataObject& data) {
  FORMATETC format = FormatOf(TreeDataFormat());
  STGMEDIUM medium{};
  // A failed registration gives 0, which is treated as having no tree data.
  if (TreeDataFormat() == 0 || FAILED(data.GetData(&format, &medium))) return std::nullopt;
  std::optional<DragOrigin> origin;
  // A block shorter than DragOrigin is ignored rather than read past its end.
  if (medium.tymed == TYMED_HGLOBAL && GlobalSize(medium.hGlobal) >= sizeof(DragOrigin)) {
    if (const void* bytes = GlobalLock(medium.hGlobal)) {
      origin.emplace();
      // DragOrigin is copied byte for byte, just as GetData wrote it.
      std::memcpy(&*origin, bytes, sizeof(DragOrigin));
      GlobalUnlock(medium.hGlobal);
    }
  }
  // The medium came from GetData, so it is released whether or not it was read.
  ReleaseStgMedium(&medium);
  return origin;
}

// ---- TreeDataObject -----------------------------------------------------------

HRESULT TreeDataObject::QueryInterface(REFIID riid, void** object) { return QueryFor<IDataObject>(this, IID_IDataObject, riid, object); }

HRESULT TreeDataObject::QueryGetData(FORMATETC* format) {
  if (format == nullptr) return E_INVALIDARG;
  return Offers(*format, TreeDataFormat()) || Offers(*format, CF_UNICODETEXT) ? S_OK : DV_E_FORMATETC;
}

HRESULT TreeDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr) return E_INVALIDARG;
  HGLOBAL block = nullptr;
  if (Offers(*format, TreeDataFormat())) {
    // Each call makes a new block; with pUnkForRelease null, the receiver frees it.
    block = BlockOf(&origin_, sizeof(origin_));
  } else if (Offers(*format, CF_UNICODETEXT)) {
    std::u16string terminated = text_;
    // CF_UNICODETEXT must end in a NUL, so one is appended before the copy.
    terminated.push_back(u'\0');
    block = BlockOf(terminated.data(), terminated.size() * sizeof(char16_t));
  } else {
    return DV_E_FORMATETC;
  }
  if (block == nullptr) return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT TreeDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out == nullptr) return E_INVALIDARG;
  out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT TreeDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (formats == nullptr) return E_INVALIDARG;
  *formats = nullptr;
  // Only the formats that GetData supplies are listed, and only for DATADIR_GET.
  if (direction != DATADIR_GET) return E_NOTIMPL;
  FORMATETC offered[] = {FormatOf(TreeDataFormat()), FormatOf(CF_UNICODETEXT)};
  return SHCreateStdEnumFmtEtc(2, offered, formats);
}

// ---- TreeDropSource -----------------------------------------------------------

HRESULT TreeDropSource::QueryInterface(REFIID riid, void** object) { return QueryFor<IDropSource>(this, IID_IDropSource, riid, object); }

HRESULT TreeDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // Escape cancels even while the button is still held down.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if ((keyState & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
  return S_OK;
}

// ---- TreeDropTarget -----------------------------------------------------------

HRESULT TreeDropTarget::QueryInterface(REFIID riid, void** object) { return QueryFor<IDropTarget>(this, IID_IDropTarget, riid, object); }

HRESULT TreeDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  data_ = data;
  // The first effect is worked out exactly as for later moves.
  return DragOver(keyState, point, effect);
}

HRESULT TreeDropTarget::DragOver(DWORD, POINTL point, DWORD* effect) {
  if (effect == nullptr) return E_INVALIDARG;
  return Guarded([&] {
    *effect = data_ != nullptr && handlers_.over ? handlers_.over(*data_, PointOf(point)) : DROPEFFECT_NONE;
    return S_OK;
  });
}

HRESULT TreeDropTarget::DragLeave() {
  data_ = nullptr;
  return Guarded([&] {
    if (handlers_.leave) handlers_.leave();
    return S_OK;
  });
}

HRESULT TreeDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  // Cleared first, so nothing of this drag remains even when the arguments are rejected.
  data_ = nullptr;
  if (effect == nullptr || data == nullptr) return E_INVALIDARG;
  return Guarded([&] {
    *effect = handlers_.drop ? handlers_.drop(*data, PointOf(point)) : DROPEFFECT_NONE;
    // The leave handler also runs after a drop, so hover feedback is cleared either way.
    if (handlers_.leave) handlers_.leave();
    return S_OK;
  });
}

}  // namespace zelkora::ui
