// Serial port named as on Windows ("COM2"), with its own receive thread that
// delivers the bytes as they arrive.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class SerialPortError : public std::runtime_error {
  public:
    // What went wrong, for callers that react differently (a port in use is
    // reported to the user, a missing one is not).
    enum class Reason {
        Other,
        BadName,       // not of the form "COMn"
        NotFound,      // no such device
        NotSerial,     // the device is not a serial port (not a tty)
        InUse,         // open in another program (or another port object)
        AccessDenied,  // no permission to open the device
        NotOpen,       // an operation on a closed port
        Disconnected,  // the device vanished while open
        TimedOut,      // a write did not complete within the write time-out
    };

    using std::runtime_error::runtime_error;
    SerialPortError(Reason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

  private:
    Reason reason_ = Reason::Other;
};

// "COMn" (n = 1..255, "COM" in any letter case, no leading zeros) ->
// $LEDGIX_COMn when set and not empty, else the mapping file's device, else
// /dev/ledgix/COMn when it exists, else /dev/ttyS<n-1>. Empty for any other
// name.
std::string serialDevicePath(const std::string& portName);
// Every "COMn" that resolves to an existing character device, in number order.
std::vector<std::string> listSerialPorts();

class SerialPort {
  public:
    using ReceiveHandler = std::function<void(std::string_view bytes)>;
    using Notification = std::function<void()>;

    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort();  // closes

    void setPortName(std::string name) { portName_ = std::move(name); }
    const std::string& portName() const { return portName_; }
    // Handlers must be set before open(); they run on the receive thread
    // (after-open and after-close run on the thread that opens or closes).
    void onReceive(ReceiveHandler handler) { onReceive_ = std::move(handler); }
    void onAfterOpen(Notification handler) { onAfterOpen_ = std::move(handler); }
    void onAfterClose(Notification handler) { onAfterClose_ = std::move(handler); }

    // How long write() waits for the line to take the bytes (XOFF from the
    // peer holds it back) before it gives up. Default 30 s.
    void setWriteTimeout(std::chrono::milliseconds timeout) { writeTimeout_ = timeout; }

    // 9600 8N1, XON/XOFF both ways, DTR and RTS off, exclusive access.
    // Throws SerialPortError with the system's text (missing, not a serial
    // port, in use). Calls the after-open handler, then starts the receive
    // thread. Does nothing when already open.
    void open();
    // Stops the receive thread, then closes and calls the after-close handler.
    // Harmless when closed. May be called from the receive handler: the
    // thread then ends as soon as the handler returns.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // False when the device vanished (hung up, or the receive thread ended).
    bool isConnected() const;
    // The device the port was opened on (empty when closed).
    const std::string& devicePath() const { return device_; }
    // Writes every byte; throws SerialPortError on failure.
    void write(std::string_view bytes);
    // Discards what waits in the receive and/or transmit buffers; nothing
    // when closed.
    void purge(bool input, bool output);

  private:
    struct ReceiveState;  // shared with the receive thread, which may outlive a close from itself
    static void receiveLoop(std::shared_ptr<ReceiveState> state);
    [[noreturn]] void fail(SerialPortError::Reason reason, const std::string& what,
                           int error) const;
    void releaseHandles();

    std::string portName_;
    std::string device_;
    ReceiveHandler onReceive_;
    Notification onAfterOpen_, onAfterClose_;
    std::chrono::milliseconds writeTimeout_{30000};
    int fd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::shared_ptr<ReceiveState> state_;
    std::thread receiver_;
    std::mutex writeMutex_;
};

}  // namespace platform
