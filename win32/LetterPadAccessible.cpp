/*
 * Answers Microsoft Active Accessibility questions about the letter pad by reading the pad's own
 * state: captions, button places, focus and pressed state. Each question about a child goes
 * through letterAsked, which turns the VARIANT into a letter number (0 for the pad itself) or into
 * the error to return. The COM, oleacc and oleaut procedures are looked up once per process and
 * shared by every call. answer hands the object out for WM_GETOBJECT, first joining the thread to
 * COM. After disconnect clears pad_, every question fails with RPC_E_DISCONNECTED. The object
 * lives by its reference count, which starts at 1, and deletes itself on the last Release.
 */
#include "win32/LetterPadAccessible.h"

#include "content/WindowLayout.h"
#include "sound/WideText.h"
#include "win32/LetterPad.h"
#include "win32/LoadedProcedure.h"

namespace lember::win32 {

namespace {

// The system libraries the object needs, loaded once for the process with the first question.
struct Libraries {
    decltype(CoInitializeEx)* initializeCom = nullptr;
    decltype(CoUninitialize)* uninitializeCom = nullptr;
    decltype(CoDisconnectObject)* disconnect = nullptr;
    decltype(LresultFromObject)* lresultFromObject = nullptr;
    decltype(CreateStdAccessibleObject)* standardObject = nullptr;
    decltype(SysAllocString)* allocateString = nullptr;

    bool complete() const {
        return initializeCom != nullptr && uninitializeCom != nullptr && disconnect != nullptr &&
               lresultFromObject != nullptr && standardObject != nullptr &&
               allocateString != nullptr;
    }
};

// A function-local static is built once, thread-safely, on the first call. A library that fails to
// load leaves its procedures null, so complete() is false and answer hands out no object at all.
const Libraries& libraries() {
    static const Libraries loaded = [] {
        Libraries found;
        if (HMODULE com = loadSystemLibrary(L"ole32.dll")) {
            found.initializeCom = procedure<decltype(CoInitializeEx)>(com, "CoInitializeEx");
            found.uninitializeCom = procedure<decltype(CoUninitialize)>(com, "CoUninitialize");
            found.disconnect = procedure<decltype(CoDisconnectObject)>(com, "CoDisconnectObject");
        }
        if (HMODULE accessibility = loadSystemLibrary(L"oleacc.dll")) {
            found.lresultFromObject =
                procedure<decltype(LresultFromObject)>(accessibility, "LresultFromObject");
            found.standardObject = procedure<decltype(CreateStdAccessibleObject)>(
                accessibility, "CreateStdAccessibleObject");
        }
        if (HMODULE automation = loadSystemLibrary(L"oleaut32.dll")) {
            found.allocateString =
                procedure<decltype(SysAllocString)>(automation, "SysAllocString");
        }
        return found;
    }();
    return loaded;
}

// The letter a VARIANT names: 0 for the pad itself, n for button n, -1 for anything else.
LetterNumber letterOf(const VARIANT& child) {
    // Only a VT_I4 names a child. CHILDID_SELF (0) is tested before isLetter, so the pad itself
    // gets through; any other number isLetter rejects becomes -1, which letterAsked reports as
    // E_INVALIDARG.
    if (child.vt != VT_I4) {
        return -1;
    }
    if (child.lVal == CHILDID_SELF) {
        return 0;
    }
    return isLetter(child.lVal) ? child.lVal : -1;
}

void setLetter(VARIANT* out, LetterNumber n) {
    out->vt = VT_I4;
    out->lVal = n;
}

void setEmpty(VARIANT* out) {
    out->vt = VT_EMPTY;
}

// The answer for a text the buttons do not have.
HRESULT noText(BSTR* out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

// The object reaches a client only through answer, and answer checks complete() first, so
// allocateString is not null here. A null string means the allocation failed.
HRESULT giveString(const wchar_t* text, BSTR* out) {
    *out = libraries().allocateString(text);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// The pad is checked before the child, so a disconnected object answers RPC_E_DISCONNECTED even to
// a child number it would reject.
HRESULT LetterPadAccessible::letterAsked(const VARIANT& child, LetterNumber& n) const {
    if (pad_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    n = letterOf(child);
    return n < 0 ? E_INVALIDARG : S_OK;
}

LRESULT LetterPadAccessible::answer(WPARAM wParam) {
    const Libraries& with = libraries();
    if (pad_ == nullptr || !with.complete()) {
        return 0;
    }
    // comInitialized_ is set only when CoInitializeEx succeeds (S_OK or S_FALSE), so disconnect
    // makes exactly one matching CoUninitialize. A thread already in another apartment fails with
    // a changed mode and is left unbalanced by nothing.
    if (!comInitialized_) {
        // A thread whose apartment is set already keeps it.
        comInitialized_ = SUCCEEDED(with.initializeCom(nullptr, COINIT_APARTMENTTHREADED));
    }
    // A negative result is a failure HRESULT; it is reported as 0, the same answer as for a window
    // with no object of its own.
    const LRESULT result = with.lresultFromObject(__uuidof(IAccessible), wParam, this);
    return result > 0 ? result : 0;
}

void LetterPadAccessible::disconnect() {
    if (pad_ == nullptr) {
        return;
    }
    // pad_ is cleared first, so any call that arrives while the object is being disconnected
    // already fails. CoDisconnectObject cuts off clients in other processes; references held
    // in-process stay valid until they are released.
    pad_ = nullptr;
    const Libraries& with = libraries();
    if (with.disconnect != nullptr) {
        with.disconnect(this, 0);
    }
    if (comInitialized_) {
        with.uninitializeCom();
        comInitialized_ = false;
    }
}

// All three interfaces return the same pointer, since IAccessible derives from IDispatch, which
// derives from IUnknown.
HRESULT LetterPadAccessible::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG LetterPadAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

// The count starts at 1 for whoever made the object, so that holder must also Release once for the
// object to be deleted.
ULONG LetterPadAccessible::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT LetterPadAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT LetterPadAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT LetterPadAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT LetterPadAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                    UINT*) {
    return E_NOTIMPL;
}

// The pad's own window object, as for any window.
HRESULT LetterPadAccessible::get_accParent(IDispatch** parent) {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    if (pad_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    return libraries().standardObject(pad_->handle(), OBJID_WINDOW, __uuidof(IDispatch),
                                      reinterpret_cast<void**>(parent));
}

// A disconnected object reports 0 children together with the error, so a caller that ignores the
// HRESULT still sees no children.
HRESULT LetterPadAccessible::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = pad_ != nullptr ? kLetterCount : 0;
    return pad_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
}

// The buttons are simple elements of the pad, with no object of their own.
HRESULT LetterPadAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (dispatch == nullptr) {
        return E_POINTER;
    }
    *dispatch = nullptr;
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    // S_FALSE with a null dispatch tells the caller that button n is a simple element, answered
    // through this object. Naming the pad itself as its own child is refused.
    return n > 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT LetterPadAccessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    // The pad itself has no name: S_FALSE with a null string.
    return n == 0 ? S_FALSE : giveString(pad_->caption(n).c_str(), name);
}

HRESULT LetterPadAccessible::get_accValue(VARIANT, BSTR* value) {
    return noText(value);
}

HRESULT LetterPadAccessible::get_accDescription(VARIANT, BSTR* description) {
    return noText(description);
}

HRESULT LetterPadAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    setEmpty(role);
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    setLetter(role, n == 0 ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_PUSHBUTTON);
    return S_OK;
}

HRESULT LetterPadAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    setEmpty(state);
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    // Every element is focusable. While the pad has the focus, both the pad and its focused button
    // report focused; for example, with the focus on button 5, button 5 gives FOCUSABLE|FOCUSED
    // and button 7 gives FOCUSABLE alone.
    long flags = STATE_SYSTEM_FOCUSABLE;
    const bool focused = pad_->hasFocus() && (n == 0 || n == pad_->focusedLetter());
    flags |= focused ? STATE_SYSTEM_FOCUSED : 0;
    flags |= n != 0 && pad_->isPressed(n) ? STATE_SYSTEM_PRESSED : 0;
    setLetter(state, flags);
    return S_OK;
}

HRESULT LetterPadAccessible::get_accHelp(VARIANT, BSTR* help) {
    return noText(help);
}

HRESULT LetterPadAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (topic != nullptr) {
        *topic = 0;
    }
    return noText(file);
}

HRESULT LetterPadAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    return noText(shortcut);
}

HRESULT LetterPadAccessible::get_accFocus(VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    setEmpty(child);
    if (pad_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    // While the pad lacks the focus the answer is S_FALSE with VT_EMPTY, not button focused_,
    // which only remembers the last focus.
    if (!pad_->hasFocus()) {
        return S_FALSE;
    }
    setLetter(child, pad_->focusedLetter());
    return S_OK;
}

HRESULT LetterPadAccessible::get_accSelection(VARIANT* children) {
    if (children != nullptr) {
        setEmpty(children);
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT LetterPadAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (action == nullptr) {
        return E_POINTER;
    }
    *action = nullptr;
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    return n == 0 ? DISP_E_MEMBERNOTFOUND : giveString(wideText(kPressActionName).c_str(), action);
}

// Taking the focus is the one selection the buttons have.
HRESULT LetterPadAccessible::accSelect(long flags, VARIANT child) {
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    // Only the bare SELFLAG_TAKEFOCUS is accepted; any combined flags are refused. Selecting the
    // pad itself puts the focus on the button that last had it.
    if (flags != SELFLAG_TAKEFOCUS) {
        return DISP_E_MEMBERNOTFOUND;
    }
    pad_->focusLetter(n != 0 ? n : pad_->focusedLetter());
    return S_OK;
}

HRESULT LetterPadAccessible::accLocation(long* left, long* top, long* width, long* height,
                                         VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    // The pad's place comes straight from GetWindowRect in screen coordinates. A button's rect is
    // in the parent's client area, so its two corners are mapped from the parent to the screen.
    RECT area{};
    if (n == 0) {
        GetWindowRect(pad_->handle(), &area);
    } else {
        area = pad_->buttonRect(n);
        MapWindowPoints(GetParent(pad_->handle()), nullptr, reinterpret_cast<POINT*>(&area), 2);
    }
    *left = area.left;
    *top = area.top;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return S_OK;
}

// The buttons in reading order: the pad's first and last child, and each button's next and
// previous one.
HRESULT LetterPadAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    setEmpty(end);
    LetterNumber from = 0;
    if (const HRESULT asked = letterAsked(start, from); FAILED(asked)) {
        return asked;
    }
    LetterNumber to = 0;
    // From the pad, FIRSTCHILD gives 1 and LASTCHILD gives kLetterCount. From a button, NEXT and
    // PREVIOUS step by one. Any other direction leaves 0, and a step past either end goes out of
    // range (NEXT from the last button gives kLetterCount + 1); both end in S_FALSE.
    if (from == 0) {
        to = direction == NAVDIR_FIRSTCHILD ? 1 : direction == NAVDIR_LASTCHILD ? kLetterCount : 0;
    } else if (direction == NAVDIR_NEXT) {
        to = from + 1;
    } else if (direction == NAVDIR_PREVIOUS) {
        to = from - 1;
    }
    if (!isLetter(to)) {
        return S_FALSE;
    }
    setLetter(end, to);
    return S_OK;
}

HRESULT LetterPadAccessible::accHitTest(long x, long y, VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    setEmpty(child);
    if (pad_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    // x and y are screen coordinates. A point outside the pad's window gives S_FALSE; a point
    // inside is converted to the pad's client area, which is what letterAt takes.
    POINT at{x, y};
    RECT pad{};
    GetWindowRect(pad_->handle(), &pad);
    if (!PtInRect(&pad, at)) {
        return S_FALSE;
    }
    ScreenToClient(pad_->handle(), &at);
    setLetter(child, pad_->letterAt(at)); // 0, the pad itself, between the buttons
    return S_OK;
}

// Clicks the button once the caller has its answer: a click can take a while (a wrong answer's
// cue is heard to its end), and assistive technology waits for none.
HRESULT LetterPadAccessible::accDoDefaultAction(VARIANT child) {
    LetterNumber n = 0;
    if (const HRESULT asked = letterAsked(child, n); FAILED(asked)) {
        return asked;
    }
    // The pad itself has no default action; only its buttons have one.
    if (n == 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // clickLater returns false when the click cannot be queued, and that is reported as E_FAIL.
    return pad_->clickLater(n) ? S_OK : E_FAIL;
}

HRESULT LetterPadAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT LetterPadAccessible::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

} // namespace lember::win32
