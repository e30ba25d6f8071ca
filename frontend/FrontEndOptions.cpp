/*
 * Copies the options marked as given over a target, leaving its others alone.
 */
#include "frontend/FrontEndOptions.h"

void OverrideGiven(const FormatOptionsGiven& given, const FormatOptions& commandLine,
                   FormatOptions& target) {
    for (const OptionRow& row : OptionTable())
        if (given[row]) row.set(target, row.get(commandLine));
}
