// Driver entry points that the manager does not export (cash in and out,
// cashier login and logout, reading the VAT rates, status bytes): the host
// calls them in the driver library that the manager has loaded. Loading the
// same file again maps it once, so the call reaches the same driver object
// and open port.
#pragma once

#include <string>

#include "platform/dynamic_library.h"

namespace cli {

class DriverDirect {
  public:
    // The active printer's driver named by ledgix.ini of the directory;
    // false with a message when it cannot be loaded.
    bool open(const std::string& directory, std::string& error);
    // The entry point, or nullptr.
    void* entry(const char* name) const { return library_.symbol(name); }

  private:
    platform::DynamicLibrary library_;
};

}  // namespace cli
