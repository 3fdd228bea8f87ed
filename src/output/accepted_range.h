// The values a refused number had to take, as numbers are written in the
// source: a note that travels with the report refusing the number.
#pragma once

namespace vorn {

struct AcceptedRange {
    double low = 0;
    double high = 0;
};

}  // namespace vorn
