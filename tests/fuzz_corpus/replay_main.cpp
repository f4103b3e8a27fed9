// SPDX-License-Identifier: GPL-3.0-or-later
// Replays a fuzz target's committed corpus through its LLVMFuzzerTestOneInput, built
// with the normal compiler and no libFuzzer, so every test run guards the inputs the
// fuzzer once found. A target aborts on a broken invariant (and the sanitizer build
// stops on undefined behaviour), which fails the test; so does a missing or empty
// corpus, which would otherwise pass without checking anything.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main()
{
    const QDir corpus(QStringLiteral(KDS_FUZZ_CORPUS));
    const QFileInfoList inputs = corpus.entryInfoList(QDir::Files, QDir::Name);
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs in %s\n", qPrintable(corpus.path()));
        return 1;
    }
    for (const QFileInfo &input : inputs) {
        QFile file(input.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(input.filePath()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        // Named before it runs, so that a crash points at its input.
        std::fprintf(stderr, "%s\n", qPrintable(input.fileName()));
        std::fflush(stderr);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs replayed\n", static_cast<long long>(inputs.size()));
    return 0;
}
