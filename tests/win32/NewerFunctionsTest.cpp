#include "win32/NewerFunctions.h"

#include "win32/LoadedProcedure.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace lember::win32 {
namespace {

void exported() {}

// A system that exports the procedures in `exported` ("user32.dll:GetDpiForWindow") and keeps
// a list of what it was asked for.
struct FakeSystem {
    std::set<std::string> exports;
    std::vector<std::string> asked;

    ProcedureLookup lookup() {
        return [this](const wchar_t* library, const char* name) -> void (*)() {
            std::string key;
            for (const wchar_t* c = library; *c != L'\0'; ++c) {
                key += static_cast<char>(*c);
            }
            key += ':';
            key += name;
            asked.push_back(key);
            return exports.contains(key) ? &exported : nullptr;
        };
    }
};

const std::set<std::string> kEverything{"user32.dll:GetDpiForWindow",
                                        "user32.dll:AdjustWindowRectExForDpi",
                                        "shcore.dll:GetDpiForMonitor"};

// A newer function is used only where the system both exports it and reports a version that has
// it, as Wine set to an older Windows and Windows' compatibility mode export everything.
TEST(NewerFunctions, EachIsUsedFromTheVersionThatHasItWhereTheSystemExportsIt) {
    const struct {
        WindowsVersion reported;
        std::set<std::string> exports;
        const wchar_t* description;
    } cases[] = {
        {{6, 1, 7601}, kEverything, L"density from GetDeviceCaps, frame from AdjustWindowRectEx"},
        {{6, 2, 9200}, kEverything, L"density from GetDeviceCaps, frame from AdjustWindowRectEx"},
        {{6, 3, 9600},
         kEverything,
         L"density from GetDpiForMonitor, frame from AdjustWindowRectEx"},
        {{10, 0, 10586},
         kEverything,
         L"density from GetDpiForMonitor, frame from AdjustWindowRectEx"},
        {{10, 0, 14393},
         kEverything,
         L"density from GetDpiForWindow, frame from AdjustWindowRectExForDpi"},
        {{10, 0, 19045}, {}, L"density from GetDeviceCaps, frame from AdjustWindowRectEx"},
        {{10, 0, 19045},
         {"shcore.dll:GetDpiForMonitor"},
         L"density from GetDpiForMonitor, frame from AdjustWindowRectEx"},
    };
    for (const auto& c : cases) {
        FakeSystem system{c.exports, {}};
        EXPECT_EQ(chooseNewerFunctions(c.reported, system.lookup()).description(), c.description)
            << c.reported.major << "." << c.reported.minor << "." << c.reported.build;
    }
}

// shcore is not even looked up (and so not loaded before the first frame) where the window's own
// density is known.
TEST(NewerFunctions, ShcoreIsAskedOnlyWhereTheWindowsOwnDensityIsNotKnown) {
    FakeSystem windows10{kEverything, {}};
    chooseNewerFunctions(kWindows10Version1607, windows10.lookup());
    EXPECT_EQ(windows10.asked, (std::vector<std::string>{"user32.dll:GetDpiForWindow",
                                                         "user32.dll:AdjustWindowRectExForDpi"}));

    FakeSystem windows7{kEverything, {}};
    chooseNewerFunctions(kWindows7, windows7.lookup());
    EXPECT_TRUE(windows7.asked.empty());
}

// On either way a system library loads from the system folder, and a library of that name in the
// working directory is not loaded instead.
TEST(NewerFunctions, ASystemLibraryLoadsFromTheSystemFolderAlone) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const wchar_t* planted = L"lember-planted.dll";
    ASSERT_TRUE(CopyFileW(self.c_str(), planted, FALSE));
    for (const WindowsVersion version : {kWindows7, kWindows10Version1607}) {
        HMODULE loaded = loadSystemLibrary(L"oleaut32.dll", version);
        ASSERT_NE(loaded, nullptr) << version.major << "." << version.minor;
        EXPECT_NE(GetProcAddress(loaded, "SysAllocString"), nullptr);
        EXPECT_EQ(loadSystemLibrary(planted, version), nullptr) << version.major;
    }
    DeleteFileW(planted);
}

} // namespace
} // namespace lember::win32
