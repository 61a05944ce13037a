#pragma once

// The letter pad as assistive technology sees it, through Microsoft Active Accessibility (which
// UI Automation reads as well): a group of 60 push buttons, each named by its caption, placed
// where it is drawn, focused and pressed as it is drawn, with "Нажать" (kPressActionName in
// content/WindowLayout.h) as its default action, which clicks it as a press of the button would.
// The pad answers WM_GETOBJECT with it. COM and the accessibility libraries are loaded with the
// first question asked, so a start without assistive technology loads none of them.

#include "content/LetterCatalogue.h"

#include <oleacc.h>
#include <windows.h>

namespace lember::win32 {

class LetterPad;

class LetterPadAccessible final : public IAccessible {
public:
    explicit LetterPadAccessible(LetterPad& pad) : pad_(&pad) {}
    LetterPadAccessible(const LetterPadAccessible&) = delete;
    LetterPadAccessible& operator=(const LetterPadAccessible&) = delete;

    // The answer to WM_GETOBJECT for the pad's client area: this object marshalled for the asker;
    // 0, as for a window without an object of its own, where COM or oleacc is missing.
    LRESULT answer(WPARAM wParam);
    // The pad is going: the asker's references stay valid and every call fails from now on.
    void disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; assistive technology calls IAccessible itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    ~LetterPadAccessible() = default; // Release deletes it
    // The letter `child` names, 0 for the pad itself, for a question about it: S_OK, or the
    // answer when there is none (the pad gone, a child that is not one).
    HRESULT letterAsked(const VARIANT& child, LetterNumber& n) const;

    LetterPad* pad_;
    LONG references_ = 1;
    bool comInitialized_ = false;
};

} // namespace lember::win32
