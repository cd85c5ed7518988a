#pragma once

#include "print/PrintService.h"

namespace qmz3::test {

// The print service given to the program's windows in tests: a recorder that shows nothing. It
// lasts as long as the test program, as the launcher and the project window it is given to may
// outlive the test that opened them.
inline print::PrintService &recordingPrinting()
{
    static print::RecordingPresenter presenter;
    static print::PrintService service(presenter);
    return service;
}

} // namespace qmz3::test
