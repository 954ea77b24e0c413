/*
 * Gathers the German error texts as UTF-16 constants, so that code reporting the same error shows
 * the same words. They are inline, so every source file that includes them shares one object per
 * text.
 */
#pragma once

// The library's error texts, each spelt once.
namespace oqtx::text {

// An array, not a pointer, so its size is known at compile time and includes the closing null:
// these 12 characters take 13 elements.
inline constexpr char16_t kDataError[] = u"Datenfehler.";
inline constexpr char16_t kNotAvailable[] = u"nicht verfügbar";
// Differs from the text above only by the full stop; swapping the two changes what the user reads.
inline constexpr char16_t kNotAvailableStop[] = u"nicht verfügbar.";
inline constexpr char16_t kNoHardwareInfo[] = u"Hardware-Info nicht ermittelt.";
inline constexpr char16_t kInterfaceUnknown[] = u"Interface unbekannt.";
inline constexpr char16_t kNoInterfaces[] = u"Interfaces nicht ermittelt.";
inline constexpr char16_t kNoDeviceInfo[] = u"Geräte-Info nicht ermittelt.";
inline constexpr char16_t kMemoryError[] = u"Speicherfehler.";
inline constexpr char16_t kNoInstanceId[] = u"Geräteinstanz ID nicht ermittelt.";
inline constexpr char16_t kNoDevices[] = u"Keine Geräte angeschlossen.";
// Says that the memory area passed in is too small.
inline constexpr char16_t kAreaTooSmall[] = u"Übergebener Speicherbereich zu klein.";
inline constexpr char16_t kNoDevicePath[] = u"Gerätepfad nicht ermittelt.";
inline constexpr char16_t kInvalidHandle[] = u"Ungültiges Geräte - Handle.";
inline constexpr char16_t kChecksumError[] = u"Prüfsummenfehler";
inline constexpr char16_t kDeviceError[] = u"Gerätefehler";
inline constexpr char16_t kInternalMemoryError[] = u"interner Speicherfehler";
inline constexpr char16_t kAcquisitionActive[] = u"Datenerfassung aktiv.";
inline constexpr char16_t kSerialUnknown[] = u"Seriennummer unbekannt.";
inline constexpr char16_t kInvalidArgument[] = u"Ungültiges Argument.";
inline constexpr char16_t kArgumentError[] = u"Argument Fehler";
inline constexpr char16_t kNullArguments[] = u"NULL-Argumente.";
// Says that acquisition is already running, as against kAcquisitionActive, which only says that it
// is running.
inline constexpr char16_t kAlreadyActive[] = u"Datenerfassung bereits aktiv.";
inline constexpr char16_t kInactive[] = u"Datenerfassung inaktiv.";
inline constexpr char16_t kThreadNotStopped[] = u"thread nicht gestoppt.";
inline constexpr char16_t kThreadBadStart[] = u"thread fehlerhaft gestartet.";
// Says that the thread was ended by force.
inline constexpr char16_t kThreadKilled[] = u"thread hart terminiert.";
inline constexpr char16_t kBadThreadHandle[] = u"ungültiges thread-Handle.";
inline constexpr char16_t kNoStructures[] = u"Datenstrukturen nicht ermittelbar.";
inline constexpr char16_t kAcquisitionFault[] = u"Fehler bei der Datenerfassung.";

} // namespace oqtx::text
