// The viewer's benchmarks run in one program; each file prints its summary.
#include "MeasuredImageOpen.h"
#include "ViewerBenchSummaries.h"

int main(int argc, char** argv)
{
    if (const int code = OpenMeasuredImageIfAsked(argc, argv); code >= 0)
        return code;
    return RunBenchmarksWithSummary(argc, argv,
                                    [](const BenchTimes& times)
                                    {
                                        PrintLookupTableSummary(times);
                                        PrintChainSummary(times);
                                        PrintLayoutSummary(times);
                                        PrintPagingSummary(times);
                                        PrintCineSummary(times);
                                        PrintMeasurementsSummary(times);
                                    });
}
