// Marks a function as exported from a suite library under its exact C name.
#pragma once

#define DF_EXPORT extern "C" __attribute__((visibility("default")))
