// Random-access record files: any file read with any record length gives values or "no value",
// never a read beyond a record, and a value put into a record reads back as it was put.
#include <cstring>
#include <string>

#include "form/services.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchFile file("records");
  if (size < 2) return 0;
  // The first two bytes choose the record length (up to 1024, enough for every layout), the rest
  // is the file.
  const int length = int((data[0] | (data[1] << 8)) % 1024) + 1;
  form::RandomFile records(file.Write(data + 2, size - 2), length);
  FUZZ_CHECK(records.is_open(), records.error().c_str());
  const int count = int((size - 2) / size_t(length)) + 2;  // and a record or two beyond the end
  for (int r = 0; r <= count && r < 64; ++r) {
    const auto text = records.GetString(r);
    if (text) FUZZ_CHECK(form::Len(*text) <= length - 2, "a string fits its record");
    (void)records.GetDouble(r);
    (void)records.GetInteger(r);
  }
  const int last = count + 1;
  const std::string put = "Ab\xC3\xA6" + std::to_string(size);  // "Abæ" and a number
  if (records.PutString(last, put)) FUZZ_CHECK(records.GetString(last) == put, "a string reads back");
  if (records.PutDouble(1, -2.5)) FUZZ_CHECK(records.GetDouble(1) == -2.5, "a double reads back");
  if (records.PutInteger(2, -12345)) FUZZ_CHECK(records.GetInteger(2) == -12345, "an integer reads back");
  return 0;
}
