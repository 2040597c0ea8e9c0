// PortTransport over the platform's serial port.
#include "driver/port_transport.h"
#include "platform/serial_port.h"

namespace driver {
namespace {

class SerialTransport : public PortTransport {
  public:
    void open(const std::string& portName, ReceiveHandler onReceive) override {
        // Closing first lets open be called again with another port name. The handler is set
        // before the port opens, and afterwards only the input buffer is purged, dropping bytes
        // already waiting.
        port_.close();
        port_.setPortName(portName);
        port_.onReceive(std::move(onReceive));
        port_.open();
        port_.purge(true, false);
    }
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    bool isConnected() const override { return port_.isConnected(); }
    void write(std::string_view bytes) override { port_.write(bytes); }
    void purge(bool input, bool output) override { port_.purge(input, output); }

  private:
    platform::SerialPort port_;
};

}  // namespace

std::unique_ptr<PortTransport> makeSerialTransport() {
    return std::make_unique<SerialTransport>();
}

}  // namespace driver
