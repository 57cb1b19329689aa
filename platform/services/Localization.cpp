/*
 * Translates terms and applies a language's culture rules from a JSON catalogue that is read on
 * first use. Lookups go through Loaded, which fills in a missing language or data folder, then
 * tries the full language code and after it the base language. SetLanguage and Reset replace the
 * run's catalogue with an unloaded one, so the next lookup reads again, and raise a separate
 * change count. Upper-casing decodes the text one UTF-8 character at a time so that it can apply
 * the special letter rules.
 */
#include "platform/services/Localization.h"

#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/RunContext.h"
#include "platform/data/Context.h"
#include "platform/data/Json.h"
#include "platform/data/JsonRead.h"
#include "platform/services/ServiceSettings.h"

namespace stomp {

namespace {

// With loaded false, language and dataDir are requests that Loaded completes where they are empty;
// the other fields hold the defaults used without a catalogue.
struct Catalogue {
  bool loaded = false;
  std::string language;
  std::string dataDir;
  std::string decimalSeparator = ".";
  bool turkic = false;
  std::map<std::string, std::string> terms;
};
// Each run reads the catalogue of its own data folder.
Catalogue& C() { return RunContext::Current().Get<Catalogue>(); }

// "fr_FR.UTF-8:en" -> "fr_FR"; the first entry of LANGUAGE wins.
std::string LanguageFromEnvironment() {
  const char* env = std::getenv("LANGUAGE");
  std::string s = env ? env : "";
  s = s.substr(0, s.find(':'));
  s = s.substr(0, s.find('.'));
  // An unset variable and the plain C locales mean English: "C.UTF-8" is cut to "C" and gives
  // "en".
  return s.empty() || s == "C" || s == "POSIX" ? "en" : s;
}

// Only letters, digits, '_' and '-' may reach a file name.
bool SafeCode(const std::string& code) {
  if (code.empty() || code.size() > 16) return false;
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (char ch : code)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
  return true;
}

// Reads localization/<code>.json through the data reader (size and depth limits, valid
// UTF-8). A damaged catalogue is logged as "file: /pointer: message" and leaves the terms
// untranslated; a missing one is not an error (the caller falls back).
bool ReadCatalogue(Catalogue& c, const std::string& code) {
  // False tells Loaded to try the next code; true ends the search.
  if (!SafeCode(code) || c.dataDir.empty()) return false;
  const std::string rel = "localization/" + code + ".json";
  const std::string path = c.dataDir + "/" + rel;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  // Filled as a copy and moved into place at the end, so an error halfway leaves none of the
  // file's terms or rules behind.
  Catalogue read = c;
  try {
    std::string text, error;
    if (!ReadWholeFile(path, kMaxJsonFileBytes, text, error)) throw DataError(rel + ": /: " + error);
    Json j = ParseJsonText(text, rel);
    ReadContext ctx;
    ctx.file = rel;
    if (!j.is_object()) ctx.Expected("", "an object of terms and culture rules", j);
    auto text_of = [&](const Json& v, const std::string& ptr) {
      if (!v.is_string()) ctx.Expected(ptr, "a string", v);
      return ValidUtf8(v.get_ref<const std::string&>());
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string ptr = "/";  // appended: GCC 12 warns falsely about `"/" + PointerToken(...)` here
      ptr += PointerToken(it.key());
      // Accepted and checked to be strings, but their values are not used.
      if (it.key() == "language" || it.key() == "generated") {
        text_of(*it, ptr);
      } else if (it.key() == "decimalSeparator") {
        read.decimalSeparator = text_of(*it, ptr);
      } else if (it.key() == "upperCase") {
        std::string rule = text_of(*it, ptr);
        if (rule != "turkic" && rule != "default")
          ctx.Fail(ptr, "expected \"turkic\" or \"default\", got \"" + CutUtf8(rule, 40) + "\"");
        read.turkic = rule == "turkic";
      } else if (it.key() == "terms") {
        if (!it->is_object()) ctx.Expected(ptr, "an object of terms and their translations", *it);
        for (auto t = it->begin(); t != it->end(); ++t)
          read.terms[ValidUtf8(t.key())] = text_of(*t, ptr + "/" + PointerToken(t.key()));
      } else {
        ctx.Fail(ptr, "unknown key '" + ValidUtf8(it.key()) + "' of a catalogue");
      }
    }
  } catch (const DataError& e) {
    Log::Error(std::string("Localization: ") + e.what() + "; terms stay untranslated");
    return true;  // found but unusable: no fallback to another catalogue hides the fault
  }
  c = std::move(read);
  return true;
}

Catalogue& Loaded() {
  Catalogue& c = C();
  if (c.loaded) return c;
  // Set before reading, so a missing or damaged catalogue is not read and logged again at each
  // lookup.
  c.loaded = true;
  if (c.language.empty()) c.language = LanguageFromEnvironment();
  if (c.dataDir.empty()) c.dataDir = ServiceDataDir();
  // "fr_FR" and "fr-CA" both fall back to "fr". English without a catalogue gives no warning.
  std::string base = c.language.substr(0, c.language.find_first_of("_-"));
  if (!ReadCatalogue(c, c.language) && !ReadCatalogue(c, base) && base != "en")
    Log::Warning("Localization: no catalogue for \"" + c.language + "\"; terms stay untranslated");
  return c;
}

// [SECTION] UTF-8

bool Decode(const std::string& s, size_t& i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start one.
  // For C3 A9 the length is 2, the mask 0x1F leaves 3, and adding the six bits 0x29 gives U+00E9.
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + static_cast<size_t>(n) > s.size()) return false;
  cp = n == 1 ? b : b & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c >> 6) != 2) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Moved on only after success; on failure i still points at the lead byte and the caller decides
  // how to go on.
  i += static_cast<size_t>(n);
  return true;
}

// The reverse of Decode: U+00E9 is below 0x800, so it becomes 0xC0 | 3 and 0x80 | 0x29, the bytes
// C3 A9.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Upper(char32_t cp) {
  // Created once and kept for the process, so the result does not depend on the process's own
  // locale. If it cannot be created, just a to z are converted.
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), utf8));
  return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
}

}  // namespace

std::string Localization::Translate(const std::string& term) {
  const Catalogue& c = Loaded();
  auto it = c.terms.find(term);
  // An unknown term comes back as itself, so callers get text in either case.
  return it == c.terms.end() ? term : it->second;
}

std::string Localization::ToUpper(const std::string& text) {
  bool turkic = Loaded().turkic;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    if (!Decode(text, i, cp)) {
      // Moves on by a single byte, so decoding picks up again at the next valid character.
      out += text[i++];  // not UTF-8: pass the byte through
      continue;
    }
    // Sharp s has no single capital in the simple mapping and becomes two letters. Turkic text
    // keeps dotted and dotless i apart, which the plain mapping would not.
    if (cp == U'\u00DF')
      out += "SS";
    else if (turkic && cp == U'i')
      Encode(U'\u0130', out);
    else if (turkic && cp == U'\u0131')
      out += 'I';
    else
      Encode(Upper(cp), out);
  }
  return out;
}

std::string Localization::DecimalSeparator() { return Loaded().decimalSeparator; }
// The language as requested, such as "fr_FR", even when the terms came from the "fr" catalogue.
const std::string& Localization::CurrentLanguage() { return Loaded().language; }

namespace {
// Language changes of the run (kept apart from the catalogue, which a change replaces).
struct LanguageChanges {
  unsigned count = 0;
};
unsigned& Changes() { return RunContext::Current().Get<LanguageChanges>().count; }
}  // namespace

// Text built earlier may be out of date once this differs from the value seen then. It also rises
// on Reset and when the same language is set again.
unsigned Localization::Generation() { return Changes(); }

std::string Localization::Format(const std::string& term, const std::string& arg) {
  std::string s = Translate(term);
  // Replaces the first "{0}" and does not look inside the inserted argument; a translation without
  // it is returned unchanged.
  if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, arg);
  return s;
}

void Localization::SetLanguage(const std::string& language, const std::string& dataDir) {
  ++Changes();
  // Starting from an empty catalogue drops the previous language's terms, separator and casing
  // rule, which would otherwise carry over into the next one.
  C() = Catalogue{};
  C().language = language;
  C().dataDir = dataDir;
}

void Localization::Reset() {
  ++Changes();
  C() = Catalogue{};
}

}  // namespace stomp
