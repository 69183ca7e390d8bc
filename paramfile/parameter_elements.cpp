/*
 * Builds the two constant tables of scalar elements that the reader and the writer walk in file
 * order: twenty-five before calpos and six after it. Each entry comes from one of two local
 * helpers, so an integer or flag entry carries only an int member pointer and a real entry only a
 * float one; which pointer is non-null tells the value's type. Only the counts that size tables
 * get a limit below INT_MAX: channel and vesicle counts stop at kMaxObjects, and nmaps at
 * kTmapSlots - 1, because maps 1 to nmaps use slots 1 to nmaps of tmap.
 */
#include "parameter_elements.h"

namespace qv {
namespace {

using PB = ParameterBlock;

// Used for flags and integers, with float_field left null. The INT_MAX default leaves a kInteger
// entry with only its below-zero test, and a flag's range comes from its kind, not from this
// limit.
constexpr ScalarElement integer(const char* name, const char* description,
                                ValueKind kind, const char* error_line,
                                int PB::*field, int upper_limit = INT_MAX) {
  // The braces fill ScalarElement's members in declaration order (name, description, kind,
  // error_line, int_field, float_field, upper_limit). If those members are reordered, these
  // initializers must be reordered too, or values land in the wrong members.
  return {name, description, kind, error_line, field, nullptr, upper_limit};
}

// Float entries always get kFloat, a null int_field and INT_MAX. The limit is unused for them,
// since only integers are checked against it.
constexpr ScalarElement real(const char* name, const char* description,
                             const char* error_line, float PB::*field) {
  // The nullptr here is what marks this entry as a float to anything that tests int_field first.
  return {name, description, ValueKind::kFloat, error_line, nullptr, field, INT_MAX};
}

}  // namespace

// The array length is fixed by kLeadingScalarCount. An extra entry fails to compile, but a missing
// one compiles and leaves the last entry value-initialized, with null name and field pointers, so
// the count and this list must change together.
const std::array<ScalarElement, kLeadingScalarCount> kLeadingScalars = {{
    integer("icondit", "logical flag for timing (default .0.). See details in qvsim",
            ValueKind::kFlag01, "logical flag for timing: icondit parse error \n", &PB::icondit),
    integer("imicro", "Type of domain. 1 = Conical. 2 = Cylindrical.",
            ValueKind::kFlag12, "Type of domain: imicro parse error \n", &PB::imicro),
    real("rbas", "Radius of the base of the domain (in microns).",
         "Radius of the base of the domain: rbas parse error \n", &PB::rbas),
    real("rdepth", "Height of the domain (in microns).",
         "Height of the domain: rdepth parse error \n", &PB::rdepth),
    integer("ncha", "Number of entry calcium channels.",
            ValueKind::kInteger, "Number of entry calcium channels: ncha parse error \n", &PB::ncha,
            kMaxObjects),
    integer("idncha", "Distribution of channels. 1 = Random. 2 = Specified by the user.",
            ValueKind::kFlag12, "Distribution of channels: idncha parse error \n", &PB::idncha),
    real("deltax", "Spatial resolution in microns",
         "Spatial resolution in microns: deltax parse error \n", &PB::deltax),
    integer("npulses", "Number of calcium pulses.",
            ValueKind::kInteger, "Number of calcium pulses: npulses parse error \n", &PB::npulses),
    real("tpulse", "Duration of each pulse (in ms).",
         "Duration of each pulse: tpulse parse error \n", &PB::tpulse),
    real("fhz", "Frequency at which the pulses are delivered (in Hz).",
         "Frequency at which the pulses are delivered : fhz parse error \n", &PB::fhz),
    real("tsimul", "Duration of the simulation (in ms).",
         "Duration of the simulation: tsimul parse error \n", &PB::tsimul),
    real("di0", "Unitary current per channel (in pA).",
         "Unitary current per channel : di0 parse error \n", &PB::di0),
    real("difca", "Diffusion coefficient of ions (in micron**2/s).",
         "Diffusion coefficient of ions: difca parse error \n", &PB::difca),
    real("difbf", "Diffusion coefficient of buffer 1 (in micron**2/s).",
         "Diffusion coefficient of buffer 1: difbf parse error \n", &PB::difbf),
    real("difbm", "Diffusion coefficient of buffer 2 (in micron**2/s).",
         "Diffusion coefficient of buffer 2 : difbm parse error \n", &PB::difbm),
    real("caini", "Basal concentration of calcium  (in microMol).",
         "Basal concentration of calcium: caini parse error \n", &PB::caini),
    real("bfixed", "Concentration of buffer 1 (in microMol).",
         "Concentration of buffer 1: bfixed parse error \n", &PB::bfixed),
    real("bmobil", "Concentration of buffer 2 (in microMol).",
         "Concentration of buffer 2: bmobil parse error \n", &PB::bmobil),
    real("dkbf", "Forward binding rate of the endogenous buffer (in Mol**-1s**-1).",
         "Forward binding rate of the endogenous buffer: dkbf parse error \n", &PB::dkbf),
    real("dkdf", "Dissociation constant of the endogenous buffer (in microMol).",
         "Dissociation constant of the endogenous buffer: dkdf parse error \n", &PB::dkdf),
    real("dkbm", "Forward binding rate of the exogenous buffer (in Mol**-1s**-1).",
         "Forward binding rate of the exogenous buffer: dkbm parse error \n", &PB::dkbm),
    real("dkdm", "Dissociation constant of the exogenous buffer (in microMol)",
         "Dissociation constant of the exogenous buffer: dkdm parse error \n", &PB::dkdm),
    integer("nslice", "Number of slices at which the averaged [Ca2+] is required.",
            ValueKind::kInteger, "Number of slices at which the averaged [Ca2+]: nslice parse error \n",
            &PB::nslice),
    integer("ibuf", "Are the buffer concentrations also required?. 0-->no, 1-->yes.",
            ValueKind::kInteger, "Are the buffer concentrations also required: ibuf parse error \n",
            &PB::ibuf),
    integer("nmaps", "Number of 2-D calcium maps to be calculated.",
            ValueKind::kInteger, "Number of 2-D calcium maps to be calculated: nmaps parse error \n",
            &PB::nmaps, kTmapSlots - 1),
}};

// The elements after calpos, from ivesi to fusrat. nvestot gets the same kMaxObjects cap as ncha,
// since each count sizes a list of positions.
const std::array<ScalarElement, kTrailingScalarCount> kTrailingScalars = {{
    integer("ivesi", "Distribution of vesicles. 1 = Random. 2 = Specified by the user.",
            ValueKind::kFlag12, "Distribution of vesicles: vesicles parse error \n", &PB::ivesi),
    integer("nvestot", "Number of secretory vesicles",
            ValueKind::kInteger, "Number of secretory vesicles: nvestot parse error \n", &PB::nvestot,
            kMaxObjects),
    integer("nbst", "Number of binding sites of the secretory vesicles",
            ValueKind::kInteger, "Number of binding sites of the secretory vesicles \n", &PB::nbst),
    real("dkbs", "Forward binding rate of the secretory sensor (in Mol**-1s**-1).",
         "Forward binding rate of the secretory sensor: dkbs parse error \n", &PB::dkbs),
    real("dkds", "Dissociation constant of the secretory sensor (in microMol).",
         "Dissociation constant of the secretory sensor: dkds parse error \n", &PB::dkds),
    real("fusrat", "Fusiom rate (in s**-1)",
         "Fusion rate: fusrat parse error \n", &PB::fusrat),
}};

}  // namespace qv
