// Test double of the export server "Vostrel.dll".
#include <fstream>
#include <string>

#include "tools/test_servers/recorder.h"

namespace testservers {
namespace {

class TestExportServer final : public plugin::ExportServer {
  public:
    void release() override {
        trace("Vostrel.Release");
        delete this;
    }

    plugin::Status exportData(double fromDate, double& toDate, int32_t dataRange,
                              int32_t& errorFlag) override {
        // The counter counts every Export since creation, failed ones included, and selects the
        // numbered keys; the first call reads Eksport1.*.
        const int call = ++calls_;
        auto status = recorder_.call("Export", formatDate(fromDate) + " " + formatDate(toDate) +
                                                   " " + std::to_string(dataRange));
        // An injected failure returns before errorFlag, toDate and the file list are touched.
        if (!status.ok) return status;
        // Lookup order: EksportN.name in the database section, then in [*], then Eksport.name in
        // the same two places, then the fallback.
        auto value = [&](const std::string& name, const std::string& fallback) {
            std::string numbered = "Eksport" + std::to_string(call) + "." + name;
            std::string any = scriptValue(recorder_.database, "Eksport." + name, fallback);
            return scriptValue(recorder_.database, numbered, any);
        };
        // Cleared before the error check, so a failed export lists no files.
        fileList_.clear();
        if (value("Blad", "0") != "0") {
            errorFlag = 1;
            error_ = value("Komunikat", "Blad eksportu");
            return status;
        }
        errorFlag = 0;
        std::string lastDay = value("DataDo", "");
        // A script DataDo replaces toDate, becoming 0 when parseDate rejects it. Without one, a
        // passed 0 becomes fromDate and any other value stays.
        if (!lastDay.empty())
            toDate = parseDate(lastDay);
        else if (toDate == 0)
            toDate = fromDate;
        for (const std::string& name : splitList(value("Pliki", ""), ',')) {
            // The path is plain concatenation, so directory_ must end with its separator. Each
            // file is rewritten with one CR LF line, and its path is listed followed by CR LF.
            std::string path = directory_ + name;
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << "plik " << name << " eksport " << call << "\r\n";
            fileList_ += path + "\r\n";
        }
        return status;
    }
    plugin::Status setConfiguration(plugin::ConfigurationServer* configuration) override {
        recorder_.learnDatabase(configuration);
        return recorder_.call("SetConfiguration", configuration == nullptr ? "none" : "set");
    }
    plugin::Status setWorkingDirectory(const std::string& directory) override {
        directory_ = directory;
        return recorder_.call("SetWorkingDirectory", directory);
    }
    plugin::Status getExportError(std::string& text) override {
        // The text of the last failed export. A later successful export leaves it in place and
        // only clears the file list.
        text = error_;
        return recorder_.call("GetExportError");
    }
    plugin::Status getFileList(std::string& files) override {
        files = fileList_;
        return recorder_.call("GetFileList");
    }
    plugin::Status setEndDateCorrection(int32_t correction) override {
        return recorder_.call("SetEndDateCorrection", std::to_string(correction));
    }
    plugin::Status finish() override { return recorder_.call("Finish"); }

  private:
    Recorder recorder_{"Vostrel"};
    int calls_ = 0;
    std::string directory_, error_, fileList_;
};

}  // namespace
}  // namespace testservers

DORNVAL_SERVER_ENTRY dornval::plugin::Server* dornvalCreateServer(
    const dornval::plugin::ClassId* classId, int32_t interfaceVersion) {
    using namespace testservers;
    if (!mayCreate(classId, interfaceVersion, plugin::kExportServer, "Vostrel")) return nullptr;
    return new TestExportServer;
}
