// An extension registered with the platform while a test runs: the key HKEY_CLASSES_ROOT\.x that
// makes the dialogs take ".x" for a name's extension, made when the object is and removed with it
// (a key that was there before stays). On Wine 8 a key made under HKEY_CLASSES_ROOT lands in
// HKEY_LOCAL_MACHINE\Software\Classes; one under HKEY_CURRENT_USER\Software\Classes is not seen
// there. Each test program runs in a prefix of its own, so nothing outlives the run.
#pragma once

#include <windows.h>

#include <string>

namespace kit {

class RegisteredExtension {
public:
    explicit RegisteredExtension(const std::string& dotExtension) : name_(dotExtension) {
        HKEY key = NULL;
        DWORD disposition = 0;
        if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, name_.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key,
                              &disposition) == ERROR_SUCCESS) {
            made_ = disposition == REG_CREATED_NEW_KEY;
            ::RegCloseKey(key);
        }
    }
    ~RegisteredExtension() {
        if (made_) ::RegDeleteKeyA(HKEY_CLASSES_ROOT, name_.c_str());
    }
    RegisteredExtension(const RegisteredExtension&) = delete;
    RegisteredExtension& operator=(const RegisteredExtension&) = delete;

    // Whether the platform now has it, as the dialogs ask.
    bool Registered() const {
        HKEY key = NULL;
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, name_.c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS) {
            return false;
        }
        ::RegCloseKey(key);
        return true;
    }

private:
    std::string name_;
    bool made_ = false;
};

}  // namespace kit
