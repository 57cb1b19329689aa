// Localization: terms translated for the current language from JSON catalogues in
// data/localization/<language>.json, plus the language's culture rules (upper-casing and the
// decimal separator). The language comes from SetLanguage, else the LANGUAGE environment
// variable ("fr_FR:fr" -> "fr"), else "en".
//
//   {"language": "tr", "decimalSeparator": ",", "upperCase": "turkic",
//    "terms": {"Level": "Seviye"}}
//
// Every key is optional ("upperCase": "turkic" or "default"). A catalogue is read as level
// data is (size and nesting limits, valid UTF-8, no key twice); a damaged one is logged as
// an error naming the file and the JSON pointer, and its terms stay untranslated.
#pragma once

#include <string>

namespace stomp {

class Localization {
 public:
  // The translation of `term`; the term itself when the catalogue has none.
  static std::string Translate(const std::string& term);
  // Upper case by the current culture (Turkic dotted i, German sharp s) of UTF-8 text.
  static std::string ToUpper(const std::string& text);
  static std::string DecimalSeparator();
  static const std::string& CurrentLanguage();
  // Switches the language; the catalogue is read from `dataDir` (empty: the current engine's
  // data folder) on next use.
  static void SetLanguage(const std::string& language, const std::string& dataDir = "");
  static void Reset();
  // Counts language changes (SetLanguage, Reset), so that shown texts know when to translate
  // themselves again.
  static unsigned Generation();
  // Translate(term) with "{0}" replaced by `arg`: "LEVEL {0} STARTS" -> "LEVEL 3 STARTS".
  static std::string Format(const std::string& term, const std::string& arg);
};

}  // namespace stomp
