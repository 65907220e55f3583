#pragma once

#include "app/core/file_reader.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <functional>
#include <memory>

namespace brevane::test {

// The terminal's settings for one scope: the configuration file's (FileReader), the receipt
// settings (ReceiptConfig) and the repositories' shared values (BasePosRepository). It keeps the
// three values it finds and puts them back when it ends, so a test's changes never reach the
// next test. Each change swaps in a whole new value, as the application's own changes do. A
// fixture that sets settings in SetUp keeps one as a member, declared before what it configures.
class ScopedSettings
{
public:
    ScopedSettings();
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings &) = delete;
    ScopedSettings &operator=(const ScopedSettings &) = delete;

    // Edits a copy of the current value and takes it.
    void config(const std::function<void(FileReader::Settings &)> &change);
    void receipt(const std::function<void(ReceiptConfig::Settings &)> &change);
    void repository(const std::function<void(BasePosRepository::Settings &)> &change);

private:
    std::shared_ptr<const FileReader::Settings> m_config;
    std::shared_ptr<const ReceiptConfig::Settings> m_receipt;
    std::shared_ptr<const BasePosRepository::Settings> m_repository;
};

} // namespace brevane::test
