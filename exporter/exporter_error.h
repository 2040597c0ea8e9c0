// The exporter's errors. Messages are Windows-1250, as everything the exporter
// logs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace dornval {

// The exporter's own error with its kind: 0 configuration and login, 2 a task
// server that cannot be created.
class ExporterError : public std::runtime_error {
  public:
    static constexpr uint8_t kConfiguration = 0;
    static constexpr uint8_t kServerCreation = 2;

    ExporterError(uint8_t kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    uint8_t kind() const { return kind_; }

  private:
    uint8_t kind_;
};

// The silent abort of a task whose failure was already logged.
class OperationAborted : public std::runtime_error {
  public:
    OperationAborted() : std::runtime_error("Operation aborted") {}
};

}  // namespace dornval
