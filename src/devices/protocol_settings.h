#pragma once
// The settings that the protocol routines of both protocols share.

namespace devices {

struct ProtocolSettings {
  // Attempts per framed exchange (settings file CZYTNIK / ILOSC_PROB).
  int RetryCount = 100;
  // 0..3, put into bits 7 and 6 of a request's length byte (NUMER_URZADZENIA).
  int DeviceNumber = 0;
  // Set by an exchange that got an answer only with device number 0;
  // cleared by each connection detection. While set, exchanges use 0.
  bool DeviceNumberFallback = false;
  // Texts to and from devices travel in the Mazovia code page (CZYKONWERTOWAC).
  bool MazoviaConversion = true;
};

// The settings of the whole run.
ProtocolSettings& Protocol();

}  // namespace devices
