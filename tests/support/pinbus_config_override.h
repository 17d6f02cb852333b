// Points PINBUS_CONFIG (and the per-user configuration folder, so no personal file is
// found) at a given file for the object's lifetime. For the Qt test suites.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace vantix::test {

class ConfigOverride {
 public:
  explicit ConfigOverride(const QString& config)
      : saved_config_(qgetenv("PINBUS_CONFIG")), saved_home_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("PINBUS_CONFIG", config.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", empty_home_.path().toLocal8Bit());
  }
  ~ConfigOverride() {
    qputenv("PINBUS_CONFIG", saved_config_);
    qputenv("XDG_CONFIG_HOME", saved_home_);
  }
  ConfigOverride(const ConfigOverride&) = delete;
  ConfigOverride& operator=(const ConfigOverride&) = delete;

 private:
  QTemporaryDir empty_home_;
  QByteArray saved_config_;
  QByteArray saved_home_;
};

}  // namespace vantix::test
