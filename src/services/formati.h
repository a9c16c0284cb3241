#pragma once

// The process-wide formats: short dates "dd/mm/yyyy" and "," as the decimal separator. Set at
// start and again by each screen when it is built, always to the same values.
void ImpostaFormati();
