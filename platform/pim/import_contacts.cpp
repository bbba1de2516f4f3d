// vCard 2.1, 3.0 and 4.0: names, company, phones, e-mail, birthday, anniversary and categories.
#include <cstdio>
#include <map>

#include "kernel/clock.h"
#include "kernel/wide_text.h"
#include "pim/content_lines.h"
#include "pim/import.h"
#include "pim/ole_date.h"

namespace pim {
namespace {

// The year a date without one is given (as address books do), so the month and day still recur.
constexpr int kNoYear = 1604;

bool parseCardDate(std::string value, double* out) {
  int y = kNoYear, m = 0, d = 0, n = 0;
  value = value.substr(0, value.find('T'));
  if (value.rfind("--", 0) == 0) {
    std::string rest = value.substr(2);
    if (!((std::sscanf(rest.c_str(), "%2d-%2d%n", &m, &d, &n) == 2 && size_t(n) == rest.size()) ||
          (std::sscanf(rest.c_str(), "%2d%2d%n", &m, &d, &n) == 2 && size_t(n) == rest.size() && n == 4)))
      return false;
  } else if (!((std::sscanf(value.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &n) == 3 && size_t(n) == value.size()) ||
               (std::sscanf(value.c_str(), "%4d%2d%2d%n", &y, &m, &d, &n) == 3 && n == 8 && value.size() == 8))) {
    return false;
  }
  if (!device::isValidDate(y, m, d)) return false;
  *out = makeDate({y, m, d});
  return true;
}

std::wstring wide(const std::string& text) { return device::widen(text); }

class CardBuilder {
 public:
  bool add(const ContentLine& l, const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
      *error = file + ":" + std::to_string(l.line) + ": " + why;
      return false;
    };
    if (l.name == "N") {
      auto parts = splitEscaped(l.value, ';');
      last_ = parts.size() > 0 ? parts[0] : "";
      first_ = parts.size() > 1 ? parts[1] : "";
      haveName_ = true;
    } else if (l.name == "FN") {
      fullName_ = unescapeText(l.value);
    } else if (l.name == "ORG") {
      set(kCompany, splitEscaped(l.value, ';')[0]);
    } else if (l.name == "NOTE") {
      set(kNotes, unescapeText(l.value));
    } else if (l.name == "TEL") {
      std::string number = unescapeText(l.value);
      if (number.rfind("tel:", 0) == 0) number = number.substr(4);
      if (l.hasType("CELL") || l.hasType("MOBILE") || l.hasType("IPHONE")) {
        if (!mobile_) set(kMobile, number), mobile_ = true;
      } else if (l.hasType("HOME") && !l.hasType("FAX")) {
        if (homes_ < 2) set(homes_ == 0 ? kHomePhone : kHome2Phone, number), ++homes_;
      }
    } else if (l.name == "EMAIL") {
      std::string address = unescapeText(l.value);
      if (address.rfind("mailto:", 0) == 0) address = address.substr(7);
      static const CEPROPID slots[] = {kEmail1, kEmail2, kEmail3};
      if (emails_ < 3 && !address.empty()) set(slots[emails_++], address);
    } else if (l.name == "BDAY" || l.name == "ANNIVERSARY" || l.name == "X-ANNIVERSARY" ||
               l.name == "X-MS-ANNIVERSARY" || l.name == "X-EVOLUTION-ANNIVERSARY" ||
               l.name == "X-KADDRESSBOOK-X-ANNIVERSARY") {
      if (upper(l.parameter("VALUE")) == "TEXT") return true;  // "circa 1800": not a date to remember
      double date;
      if (!parseCardDate(unescapeText(l.value), &date)) return fail("'" + device::excerpt(l.value) + "' is not a date in " + l.name);
      item_.properties.push_back(objstore::realProperty(l.name == "BDAY" ? kBirthday : kAnniversary, date));
    } else if (l.name == "X-ABDATE") {
      double date;
      if (!parseCardDate(unescapeText(l.value), &date)) return fail("'" + device::excerpt(l.value) + "' is not a date in X-ABDATE");
      groupDates_[l.group] = date;
    } else if (l.name == "X-ABLABEL") {
      groupLabels_[l.group] = upper(unescapeText(l.value));
    } else if (l.name == "CATEGORIES") {
      for (const std::string& name : splitEscaped(l.value, ','))
        if (!name.empty()) item_.categories.push_back(wide(name));
    } else if (l.name == "UID") {
      item_.uid = wide(unescapeText(l.value));
    }
    return true;
  }

  ItemDraft finish() {
    if (!haveName_ && !fullName_.empty()) {
      size_t space = fullName_.find(' ');
      first_ = fullName_.substr(0, space);
      last_ = space == std::string::npos ? "" : fullName_.substr(space + 1);
    }
    if (!first_.empty()) set(kFirstName, first_);
    if (!last_.empty()) set(kLastName, last_);
    // Apple's labelled dates: itemN.X-ABDATE with itemN.X-ABLabel:_$!<Anniversary>!$_
    if (!objstore::findProperty(item_.properties, kAnniversary)) {
      for (const auto& [group, date] : groupDates_) {
        auto label = groupLabels_.find(group);
        if (label != groupLabels_.end() && label->second.find("ANNIVERSARY") != std::string::npos) {
          item_.properties.push_back(objstore::realProperty(kAnniversary, date));
          break;
        }
      }
    }
    item_.kind = Kind::Contact;
    return std::move(item_);
  }

 private:
  void set(CEPROPID id, const std::string& text) { objstore::setProperty(item_.properties, objstore::textProperty(id, wide(text))); }

  ItemDraft item_;
  std::string first_, last_, fullName_;
  bool haveName_ = false, mobile_ = false;
  int homes_ = 0, emails_ = 0;
  std::map<std::string, double> groupDates_;
  std::map<std::string, std::string> groupLabels_;
};

}  // namespace

bool readContacts(const std::string& text, const std::string& file, std::vector<ImportedItem>* items,
                  ReadNotes* notes, std::string* error) {
  // Cards are built as the lines are read; a fault of form anywhere in the file comes before any other.
  ContentLineReader reader(text, file);
  auto refuse = [&] {
    std::string form;
    if (!reader.checkRest(&form)) *error = form;
    return false;
  };
  std::unique_ptr<CardBuilder> card;
  int cardLine = 0;
  size_t cards = 0;
  bool skipping = false;  // the open card cannot be held and is left out
  // A fault of the open card: refuses the file when strict, else skips the card.
  auto cardFault = [&](const std::string& reason) {
    if (notes->strict) {
      *error = reason;
      return refuse();
    }
    notes->warnings.push_back(reason + "; skipped");
    ++notes->skipped;
    skipping = true;
    return true;
  };
  ContentLine l;
  std::string lineError;
  while (reader.next(&l, &lineError)) {
    auto fail = [&](const std::string& why) {
      *error = file + ":" + std::to_string(l.line) + ": " + why;
      return refuse();
    };
    if (l.name == "BEGIN" && upper(l.value) == "VCARD") {
      if (card) return fail("BEGIN:VCARD inside the vCard begun on line " + std::to_string(cardLine));
      card = std::make_unique<CardBuilder>();
      cardLine = l.line;
      skipping = false;
      continue;
    }
    if (l.name == "END" && upper(l.value) == "VCARD") {
      if (!card) return fail("END:VCARD without BEGIN:VCARD");
      if (!skipping) items->push_back(card->finish().packed());
      card.reset();
      ++cards;
      continue;
    }
    if (!card) return fail(device::excerpt(l.name) + " outside BEGIN:VCARD");
    if (skipping) continue;
    std::string reason;
    bool held;
    if (l.name == "VERSION" && l.value != "2.1" && l.value != "3.0" && l.value != "4.0") {
      reason = file + ":" + std::to_string(l.line) + ": unsupported vCard version " + device::excerpt(l.value);
      held = false;
    } else {
      held = card->add(l, file, &reason);
    }
    if (!held && !cardFault(reason)) return false;
  }
  if (!lineError.empty()) {
    *error = lineError;
    return false;
  }
  if (card) {
    *error = file + ":" + std::to_string(cardLine) + ": BEGIN:VCARD is never ended";
    return false;
  }
  if (cards == 0) {
    *error = file + ":1: not a vCard file (no BEGIN:VCARD)";
    return false;
  }
  return true;
}

}  // namespace pim
