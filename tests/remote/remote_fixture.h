// The manager (ledgix.so, in this process) switched into remote mode.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "manager/ledgix.h"
#include "tests/manager/test_support.h"
#include "tests/remote/loopback.h"

namespace remote_test {

using ledgix_test::Text;

// Fixture that puts this process's manager in remote mode: every test gets a fresh test address,
// and remoteTo points the manager at it.
class RemoteTest : public ::testing::Test {
  protected:
    // Console UI and the C locale keep prompts and number texts the same in every run; clearing
    // LEDGIX_UI_ANSWERS drops answers set by an earlier test.
    void SetUp() override {
        setenv("LEDGIX_UI", "console", 1);
        setenv("LC_ALL", "C", 1);
        unsetenv("LEDGIX_UI_ANSWERS");
        address = testAddress();
    }
    // Resets the terminal address after each test.
    void TearDown() override { dfUstawIPTerminala(nullptr); }

    // remoteTo("") switches remote mode off, as EmptyAddressSwitchesRemoteModeOff shows.
    void remoteTo(const std::string& terminal) {
        Text text(terminal);
        dfUstawIPTerminala(text.get());
    }

    std::string address;
};

}  // namespace remote_test
