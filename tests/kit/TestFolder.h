// A folder of the running test's own in the temporary folder: made on first use, removed with
// everything in it when the test ends, so that no two tests (nor two programs or shards run side
// by side) ever meet in a file.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace testfolder {

// Removes the folder and everything below it.
inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(path.c_str());
            }
        } while (::FindNextFileA(h, &found));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(folder.c_str());
}

namespace detail {

// The folder of the test that runs now ("" between tests), removed when that test ends.
class Owner : public ::testing::EmptyTestEventListener {
public:
    static Owner& Get() {
        static Owner* owner = [] {
            Owner* o = new Owner;
            ::testing::UnitTest::GetInstance()->listeners().Append(o);  // gtest owns it now
            return o;
        }();
        return *owner;
    }
    std::string& Folder() { return m_folder; }
    unsigned Next() { return ++m_count; }

    void OnTestEnd(const ::testing::TestInfo&) override {
        if (m_folder.empty()) return;
        // A confirmed dialog makes the chosen folder the process's current one: leave it first.
        char current[MAX_PATH] = "";
        ::GetCurrentDirectoryA(MAX_PATH, current);
        if (_strnicmp(current, m_folder.c_str(), m_folder.size()) == 0) {
            ::SetCurrentDirectoryA((m_folder + "\\..").c_str());
        }
        RemoveTree(m_folder);
        m_folder.clear();
    }

private:
    std::string m_folder;
    unsigned m_count = 0;
};

}  // namespace detail

// The running test's folder, without a final '\'. Short (the temporary folder, the process id and
// a count), so that tests of path lengths keep their room.
inline std::string OwnFolder() {
    detail::Owner& owner = detail::Owner::Get();
    if (owner.Folder().empty()) {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        std::string base = temp;
        if (!base.empty() && base.back() == '\\') base.pop_back();
        char name[32];
        wsprintfA(name, "\\is%lx.%u", ::GetCurrentProcessId(), owner.Next());
        owner.Folder() = base + name;
        RemoveTree(owner.Folder());  // a leftover of an earlier process with the same id
        ::CreateDirectoryA(owner.Folder().c_str(), NULL);
    }
    return owner.Folder();
}

}  // namespace testfolder
