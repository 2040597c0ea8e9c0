// The driver object: settings, opening and closing the port, sequence log.
#include "driver/driver_object.h"

#include "driver/driver_settings.h"
#include "driver/sequence_log.h"

namespace driver {

RsPort::RsPort(std::unique_ptr<PortTransport> t)
    : transport(std::move(t)), channel([this] { transport->purge(true, false); }) {}

TDfThermal::TDfThermal(const PrinterProfile& profile, const std::string& driverDirectory,
                       TransportFactory transportFactory)
    : profile_(profile),
      directory_(driverDirectory),
      transportFactory_(std::move(transportFactory)) {}

TDfThermal::~TDfThermal() {
    ClosePort();
}

int32_t TDfThermal::LoadSettings() {
    DriverSettings loaded;
    loaded.Settings = Settings;
    // The read starts from the current Settings. The logging, suppression and timeout values are
    // taken even when the read fails, since readDriverSettings resets them first. Settings is
    // replaced only on success, so a failed read keeps the previous transmission settings.
    int32_t result = readDriverSettings(directory_ + "ledgix.ini", profile_, loaded);
    LogToFile = loaded.LogToFile;
    SendSuppressed = loaded.SendSuppressed;
    TransTimeout = loaded.TransTimeout;
    if (result == code::kOk) Settings = loaded.Settings;
    return result;
}

int32_t TDfThermal::SaveSettings() {
    return writeDriverSettings(directory_ + "ledgix.ini", profile_, Settings);
}

std::string TDfThermal::portName() const {
    // PortNumber 3 gives "COM3".
    return "COM" + std::to_string(Settings.PortNumber);
}

void TDfThermal::OpenPort() {
    // An open port is reused. Otherwise any leftover port object is closed before a new transport
    // is made.
    if (portReady()) return;
    ClosePort();
    port_ = std::make_unique<RsPort>(transportFactory_());
    RsPort* port = port_.get();
    // The receive callback holds the raw RsPort pointer, which stays valid until ClosePort resets
    // port_. If open throws, PortOpen is never set.
    port->transport->open(portName(),
                          [port](std::string_view bytes) { port->channel.onReceive(bytes); });
    PortOpen = true;
    port->transport->purge(true, true);
}

void TDfThermal::ClosePort() {
    // Can be called without a port. The transport is closed before the object owning it is
    // destroyed.
    if (port_) port_->transport->close();
    port_.reset();
    PortOpen = false;
}

void TDfThermal::WriteSequenceLog(std::string_view tag, std::string_view data) {
    if (LogToFile == 0) return;
    // A log that cannot be written does not stop the command it describes.
    appendSequenceLog(directory_ + "Sekw.txt", tag, data);
}

void TDfThermal::logCommand(std::string_view tag, std::string_view data) {
    // When the profile logs labelled commands, Exchange writes no log lines, so each operation
    // logs itself here.
    if (profile_.logsLabelledCommands) WriteSequenceLog(tag, data);
}

}  // namespace driver
