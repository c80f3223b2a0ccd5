// The editor's version, shown on its title line and status label.
namespace nib {
extern const char kVersionLabel[] = "NIB V3.00";
}
