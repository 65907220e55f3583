/*
 * Copies of the three shared settings values are held by pointer from construction until
 * destruction, while each edit goes straight to the class that owns the setting. Nested scopes
 * must therefore end in reverse order.
 */
#include "tests/support/scoped_settings.h"

namespace brevane::test {

ScopedSettings::ScopedSettings()
    : m_config(FileReader::settings()), m_receipt(ReceiptConfig::settings()),
      m_repository(BasePosRepository::settings())
{
}

ScopedSettings::~ScopedSettings()
{
    // Overwrites changes made without this object too.
    FileReader::setSettings(*m_config);
    ReceiptConfig::setSettings(*m_receipt);
    BasePosRepository::setSettings(*m_repository);
}

void ScopedSettings::config(const std::function<void(FileReader::Settings &)> &change)
{
    FileReader::changeSettings(change);
}

void ScopedSettings::receipt(const std::function<void(ReceiptConfig::Settings &)> &change)
{
    ReceiptConfig::changeSettings(change);
}

void ScopedSettings::repository(const std::function<void(BasePosRepository::Settings &)> &change)
{
    BasePosRepository::changeSettings(change);
}

} // namespace brevane::test
