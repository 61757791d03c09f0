#include "export/ExporterOutputRelay.h"

#include <QByteArray>
#include <QIODevice>

void RelayExporterOutput(QIODevice& device, const std::function<void(const char*)>& print)
{
    for (;;)
    {
        const QByteArray bytes = device.read(kExporterReadSize);
        if (bytes.isEmpty())
            return;
        // The bytes go on as they came: the exporter's text is already in
        // the console's encoding.
        print(bytes.constData());
    }
}
