// Scratch directories and whole-file bytes for the platform tests.
#pragma once

#include "tests/support/scratch_dir.h"

using test_support::readBytes;
using test_support::TempDir;
using test_support::writeBytes;
