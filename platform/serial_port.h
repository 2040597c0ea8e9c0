// Serial port named as on Windows ("COM2"), with its own receive thread that
// delivers the bytes as they arrive.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class SerialPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "COMn" -> $LEDGIX_COMn when set, else /dev/ttyS<n-1>. Empty for a bad name.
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

    // 9600 8N1, XON/XOFF both ways, DTR and RTS off, exclusive access.
    // Throws SerialPortError with the system's text (missing, not a serial
    // port, in use).
    void open();
    // Stops the receive thread, then closes. Harmless when closed.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // False when the device vanished (the receive thread has ended).
    bool isConnected() const { return connected_.load(); }
    // Writes every byte; throws SerialPortError on failure.
    void write(std::string_view bytes);
    void purge(bool input, bool output);

private:
    void receiveLoop();

    std::string portName_;
    ReceiveHandler onReceive_;
    Notification onAfterOpen_, onAfterClose_;
    int fd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::atomic<bool> connected_{false};
    std::thread receiver_;
    std::mutex writeMutex_;
};

}  // namespace platform
