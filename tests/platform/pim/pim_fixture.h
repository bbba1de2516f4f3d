// A device with helpers to put items into the store and to list what a restriction finds.
#pragma once
#include <string>
#include <vector>

#include "kernel/wide_text.h"
#include "pim/ole_date.h"
#include "pim/query.h"
#include "pim/restriction.h"
#include "pim/schema.h"
#include "pim/writer.h"
#include "support/device_fixture.h"

namespace pim_tests {

inline double at(const std::string& text) { return *pim::parseIsoDate(text); }

class PimTest : public testing_support::DeviceTest {
 protected:
  CEOID add(pim::Kind kind, objstore::Record properties) {
    std::string error;
    CEOID oid = pim::saveItem(kind, 0, properties, {}, &error);
    EXPECT_NE(oid, 0u) << error;
    return oid;
  }
  CEOID appointment(const std::wstring& subject, const std::string& start, const std::string& end,
                    objstore::Record more = {}) {
    more.push_back(objstore::textProperty(pim::kSubject, subject));
    more.push_back(objstore::realProperty(pim::kStart, at(start)));
    more.push_back(objstore::realProperty(pim::kEnd, at(end)));
    return add(pim::Kind::Appointment, more);
  }
  CEOID contact(const std::wstring& first, objstore::Record more = {}) {
    more.push_back(objstore::textProperty(pim::kFirstName, first));
    return add(pim::Kind::Contact, more);
  }
  CEOID task(const std::wstring& subject, objstore::Record more = {}) {
    more.push_back(objstore::textProperty(pim::kSubject, subject));
    return add(pim::Kind::Task, more);
  }

  // "Subject@YYYY-MM-DD HH:MM" (appointments) or the subject / first name of each item found, in order.
  std::vector<std::string> find(pim::Kind kind, const std::wstring& restriction, bool recurrences = false) {
    std::string error;
    auto parsed = pim::Restriction::parse(kind, restriction, &error);
    EXPECT_TRUE(parsed) << device::narrow(restriction) << ": " << error;
    std::vector<std::string> out;
    if (!parsed) return out;
    for (const pim::Found& f : pim::query(kind, &*parsed, recurrences)) {
      const objstore::Record* r = pim::openStore()->record(f.oid);
      const auto* name = objstore::findProperty(*r, kind == pim::Kind::Contact ? pim::kFirstName : pim::kSubject);
      std::string line = name ? device::narrow(name->text) : "";
      if (kind == pim::Kind::Appointment) {
        line += '@';
        line += pim::formatDateTime(f.start);
      }
      out.push_back(line);
    }
    return out;
  }
};

}  // namespace pim_tests
