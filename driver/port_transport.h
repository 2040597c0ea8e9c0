// The byte pipe to the printer: the serial port in the libraries, a scripted
// printer in tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace driver {

class PortTransport {
  public:
    using ReceiveHandler = std::function<void(std::string_view bytes)>;

    virtual ~PortTransport() = default;
    // Opens the port named "COMn"; received bytes go to the handler on the
    // transport's own thread. Throws std::runtime_error with the system's text.
    virtual void open(const std::string& portName, ReceiveHandler onReceive) = 0;
    // Stops delivering bytes, then closes. Harmless when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // False once the device vanished while open (unplugged, powered off).
    virtual bool isConnected() const = 0;
    // Writes every byte; throws std::runtime_error when the port takes none.
    virtual void write(std::string_view bytes) = 0;
    // Discards what waits in the receive and/or transmit buffers.
    virtual void purge(bool input, bool output) = 0;
};

using TransportFactory = std::function<std::unique_ptr<PortTransport>()>;

// The serial port of the platform layer.
std::unique_ptr<PortTransport> makeSerialTransport();

}  // namespace driver
