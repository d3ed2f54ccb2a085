#include "cli/option_table.h"

namespace shuntcalc::cli {

namespace {

// A new option is a row here (at the end: the rows' order is the order a
// refusal lists names in, which scripts may have come to read), its action
// a case of parseCommandLine, and a line {{option NAME}} in
// src/cli/usage_text.in and in doc/shuntcalc.1.in where its entry belongs;
// the build refuses a row that either leaves out.
constexpr OptionRow kRows[] = {
    {
        .name = "resistance",
        .code = "rh",
        .letter = 0,
        .argument = "OHM",
        .manualArgument = "ohm",
        .help = "resistance of the shunt",
        .manual = R"roff(resistance of the shunt)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Resistance,
    },
    {
        .name = "current",
        .code = "ih",
        .letter = 0,
        .argument = "A",
        .manualArgument = "A",
        .help = "design current through the shunt",
        .manual = R"roff(design current through the shunt)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Current,
    },
    {
        .name = "overheating",
        .code = "th",
        .letter = 0,
        .argument = "DEG",
        .manualArgument = "degrees",
        .help = "allowed overheating above the surroundings,\n"
                "degrees C",
        .manual = R"roff(allowed overheating above the surroundings, degrees C)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Overheating,
    },
    {
        .name = "thickness",
        .code = "hh",
        .letter = 0,
        .argument = "MM",
        .manualArgument = "mm",
        .help = "thickness of a flat strip; 0 or none means\n"
                "round wire",
        .manual = R"roff(thickness of a flat strip; 0 or none means round wire)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Thickness,
    },
    {
        .name = "diameter",
        .code = "dh",
        .letter = 0,
        .argument = "MM",
        .manualArgument = "mm",
        .help = "diameter of a round wire: the overheating is\n"
                "computed",
        .manual = R"roff(diameter of a round wire; the overheating is then computed, as after the
code
.B dh)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Diameter,
    },
    {
        .name = "width",
        .code = "wh",
        .letter = 0,
        .argument = "MM",
        .manualArgument = "mm",
        .help = "width of a strip (with --thickness): the\n"
                "overheating is computed",
        .manual = R"roff(width of a strip of the given thickness; the overheating is then computed,
as after the code
.B wh)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Width,
    },
    {
        .name = "resistivity",
        .code = "ro",
        .letter = 0,
        .argument = "R",
        .manualArgument = "\\*[Ohmmm]",
        .help = "resistivity of a material of one's own, ohm*mm2/m",
        .manual = R"roff(resistivity of a material of one's own)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Resistivity,
    },
    {
        .name = "tempco",
        .code = "",
        .letter = 0,
        .argument = "PCT",
        .manualArgument = "percent",
        .help = "its temperature coefficient, %/degree C\n"
                "(default 0)",
        .manual = R"roff(its temperature coefficient, % per degree C; 0 when not given)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Tempco,
    },
    {
        .name = "density",
        .code = "",
        .letter = 0,
        .argument = "G",
        .manualArgument = "g/cm3",
        .help = "its density, g/cm3, for the mass (none: no mass)",
        .manual = R"roff(its density, for the mass; without it a material of one's own has no mass)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Input,
        .input = Input::Density,
    },
    {
        .name = "material",
        .code = "",
        .letter = 'm',
        .argument = "CODE",
        .manualArgument = "code",
        .help = "cu copper, al aluminium, st steel, ni nichrome,\n"
                "pr solder, and the shunt alloys manganin and\n"
                "constantan (not on the interactive menu)",
        .manual = R"roff(.BR cu ", " al ", " st ", " ni " or " pr
(see
.BR "Material codes" ),
or one of the usual shunt alloys, which the interactive program does not
offer:
.B manganin
(0.47 \*[Ohmmm], 0.0002 %/\*[DegC], 8.4 g/cm3) and
.B constantan
(0.48 \*[Ohmmm], 0.0002 %/\*[DegC], 8.9 g/cm3).
The menu's materials have the densities copper 8.96, aluminium 2.70, steel
7.85, nichrome 8.4 and solder 8.5 g/cm3;
.B \-\-list\-materials
lists them all.)roff",
        .completion = ValueCompletion::MaterialCodes,
        .completionWords = "",
        .action = OptionAction::Material,
        .input = Input::Resistance,
    },
    {
        .name = "format",
        .code = "",
        .letter = 0,
        .argument = "FORMAT",
        .manualArgument = "format",
        .help = "text (default: the results as the screen shows\n"
                "them), json, or csv (a header and one row)",
        .manual = R"roff(one of:
.RS
.TP
.B text
the default: the results block of the screen, from the material line to the
temperature error, in Russian and in the locale's character set.
.TP
.B json
one object with
.B case
.RB ( round_wire_design ", " strip_design ", " diameter_given ", " width_given ),
.B material
and, for every input and result under the keys
.BR resistance ", " current ", " overheating ", " diameter ", " thickness ", "
.BR width ", " length ", " cross_section ", " surface ", " resistivity ", "
.BR tempco " and " temperature_error ,
an object with
.B value
(the stored single\-precision number as the shortest decimal that reads back
to it),
.B shown
(the figure as the screen prints it) and
.BR unit ;
a quantity the case does not produce is left out.
.TP
.B csv
a header row of the same keys and one row of the stored values, quoted as
RFC 4180 asks; a quantity the case does not produce stays empty.
.RE
.IP
Besides the figures of the screen, every format gives what a shunt
designer asks for at the design current, each formed from the stored
numbers in the calculation's own precision and stored once, and shown
rounded as the screen rounds:
.B power
(W, ih*ih*rh),
.B voltage_drop
(mV, ih*rh*1000),
.B current_density
(A/mm2, ih/ss) and
.B mass
(g, density*ss*lh/1000), which is absent without a density.
The text gives them in Russian below the screen's rows, after the
material's density; JSON and CSV under these keys, the CSV columns after
all the others (before
.B error
in a batch).
Every JSON object the program writes begins with
.BR "\(dqschema\(dq: 1" ,
the version of its keys and units (the objects inside it do not repeat
it): new keys may appear within a version; a
key removed, renamed or changed in meaning, or a unit changed, makes a new
version.)roff",
        .completion = ValueCompletion::Words,
        .completionWords = "text json csv",
        .action = OptionAction::Format,
        .input = Input::Resistance,
    },
    {
        .name = "batch",
        .code = "",
        .letter = 0,
        .argument = "FILE",
        .manualArgument = "file",
        .help = "one calculation per row of a CSV file (- reads\n"
                "standard input); its header names input columns\n"
                "(long names or codes), and empty cells take the\n"
                "values of the options; output csv (default) or\n"
                "json, one row or one object per line, with an\n"
                "error for a row that cannot be computed",
        .manual = R"roff(one calculation per row of a CSV file;
.B \-
reads standard input (see
.BR "BATCH MODE" ).
A file that cannot be opened or read (missing, a directory, unreadable) is
no usage error: the reason is written on standard error and the exit status
is 1.)roff",
        .completion = ValueCompletion::FileNames,
        .completionWords = "",
        .action = OptionAction::Batch,
        .input = Input::Resistance,
    },
    {
        .name = "wire",
        .code = "",
        .letter = 0,
        .argument = "SERIES",
        .manualArgument = "series",
        .help = "also the smallest standard wire at or above the\n"
                "designed diameter, awg or r20 (round-wire\n"
                "design only)",
        .manual = R"roff(with a round\-wire design, also the thinnest standard wire at or above the
designed diameter, worked out as if that diameter had been given: its
length, cross\-section, surface and the overheating it reaches.
.B awg
is American Wire Gauge, AWG 4/0 to AWG 40;
.B r20
the R20 preferred diameters of enamelled winding wire, 0.020 mm to 5.000 mm.
The text gives the wire's results block after the design's, JSON an object
.B standard_wire
with
.B series
and
.BR name ,
CSV the columns
.BR standard_wire_* .
A design thicker than the series' thickest wire is an error.)roff",
        .completion = ValueCompletion::Words,
        .completionWords = "awg r20",
        .action = OptionAction::Wire,
        .input = Input::Resistance,
    },
    {
        .name = "list-materials",
        .code = "",
        .letter = 0,
        .argument = "",
        .manualArgument = "",
        .help = "the materials -m knows: code, name, resistivity,\n"
                "tempco, density and whether the menu has it",
        .manual = R"roff(the materials
.B \-m
takes, with their code, name, resistivity, temperature coefficient, density
and whether the interactive menu has them, in the chosen format: a table
(text), CSV with a header, or one JSON object per line.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::ListMaterials,
        .input = Input::Resistance,
    },
    {
        .name = "list-wires",
        .code = "",
        .letter = 0,
        .argument = "SERIES",
        .manualArgument = "series",
        .help = "the wires of a series, awg or r20: name and\n"
                "diameter, mm; a list is text (a table), csv or\n"
                "json (one object per line)",
        .manual = R"roff(the wires of the series
.RB ( awg " or " r20 )
that
.B \-\-wire
chooses from, with their name and diameter in mm, likewise.)roff",
        .completion = ValueCompletion::Words,
        .completionWords = "awg r20",
        .action = OptionAction::ListWires,
        .input = Input::Resistance,
    },
    {
        .name = "drop",
        .code = "",
        .letter = 0,
        .argument = "U",
        .manualArgument = "U",
        .help = "instead of --rh: the meter's rated voltage drop,\n"
                "in mV (75, 75mV or 0.075V, the unit in any case),\n"
                "giving rh = U / ih; a list has the unit once, at\n"
                "its end (60,75,100mV)",
        .manual = R"roff(instead of
.BR \-\-resistance :
the rated voltage drop of the meter that reads the shunt, in mV
.RB ( 60 ", " 75 ", " 100 " and " 150
are the usual ones), or with its unit in any case,
.BR 75mV ", " 75mv " or " 0.075V ;
a list or a range of drops has its unit once, at its end
.RB ( 60,75,100mV ),
and a unit on an earlier value is a usage error.
Two whole numbers joined by a comma alone are a decimal comma with a unit
too, as for every number: the list of 60 and 75 mV is
.BR \(aq60,\ 75mV\(aq .
The resistance is
.IR U / ih ,
formed in extended precision and stored once as a single, like every
figure; a current of 0 cannot be computed.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Drop,
        .input = Input::Resistance,
    },
    {
        .name = "meter",
        .code = "",
        .letter = 0,
        .argument = "IM,RM",
        .manualArgument = "IM,RM",
        .help = "instead of --rh: extend a meter of full-scale\n"
                "current IM (A) and resistance RM (ohm), giving\n"
                "rh = IM*RM / (ih - IM); ih must exceed IM\n"
                "(in a batch both serve the rows without a\n"
                "resistance, at each row's current)",
        .manual = R"roff(instead of
.BR \-\-resistance " and " \-\-drop :
the shunt extends the range of a meter of full\-scale current
.I IM
(A) and resistance
.I RM
(ohm), and the resistance is
.IR IM \(mu RM /( ih \- IM ),
formed and stored as above.
A current that does not exceed
.I IM
is a usage error.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Meter,
        .input = Input::Resistance,
    },
    {
        .name = "keep",
        .code = "",
        .letter = 0,
        .argument = "COLUMNS",
        .manualArgument = "columns",
        .help = "with --batch: copy these columns of the file\n"
                "(names, comma-separated) to each output row,\n"
                "after the line column",
        .manual = R"roff(with
.BR \-\-batch :
the file's columns of these names (comma\-separated, matched as the header's
names are) copied to each output row as they stand in the file, right after
.BR line ,
in the order given; in JSON as string members.
A name the file's header does not have ends the run; one that is a column
of the output already is a usage error.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Keep,
        .input = Input::Resistance,
    },
    {
        .name = "help",
        .code = "",
        .letter = 'h',
        .argument = "",
        .manualArgument = "",
        .help = "this text",
        .manual = R"roff(a summary of the options on standard output, within 79 columns.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Help,
        .input = Input::Resistance,
    },
    {
        .name = "version",
        .code = "",
        .letter = 0,
        .argument = "",
        .manualArgument = "",
        .help = "the version, the copyright and the licence",
        .manual = R"roff(the program's name and version, its copyright and its licence.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::Version,
        .input = Input::Resistance,
    },
    {
        .name = "list-columns",
        .code = "",
        .letter = 0,
        .argument = "",
        .manualArgument = "",
        .help = "every column of the output: its CSV name, JSON\n"
                "member, unit and meaning",
        .manual = R"roff(every column the output can have, in the order of a batch's CSV with
.BR \-\-wire :
its CSV name, its JSON member, its unit and what it holds, likewise.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::ListColumns,
        .input = Input::Resistance,
    },
    {
        .name = "csv-safe",
        .code = "",
        .letter = 0,
        .argument = "",
        .manualArgument = "",
        .help = "CSV only: a text cell a spreadsheet would run as\n"
                "a formula (= + - @ tab CR first) is written as\n"
                "'text, quoted; the figures never change",
        .manual = R"roff(with CSV output (a batch, a range or
.BR "\-\-format csv" ):
a text cell that begins with
.BR = ", " + ", " \- " or " @ ,
a tab or a carriage return, which a spreadsheet opening the file would run
as a formula, is written with a single quote before it and between double
quotes
.RB ( "\(dq\(aq=1+2\(dq" ),
as OWASP's page on CSV injection advises, so that the spreadsheet shows it
as a text.
The text cells are the kept columns, their names in the header and the
errors; a cell that reads as a plain decimal number
.RB ( \-5 ", " +1.5e3 )
stays as it is, and the figures the program computes never change.
Without the option every cell goes out as it stands.
With JSON or text output it is a usage error: nothing there is opened as a
spreadsheet.)roff",
        .completion = ValueCompletion::Nothing,
        .completionWords = "",
        .action = OptionAction::CsvSafe,
        .input = Input::Resistance,
    },
};

}  // namespace

std::span<const OptionRow> optionRows() { return kRows; }

}  // namespace shuntcalc::cli
