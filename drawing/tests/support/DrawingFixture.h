// What the stored-drawing, model and profile-library tests share: a message
// recorder, and loading a written drawing into the source tables as the
// printing entry does (tables emptied, eleven columns loaded, model tables
// allocated). Header-only so that it adds nothing to the folder's other tests.
#pragma once

#include "drawing/DrawingErrors.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "platform/os/MessageSink.h"

#include <QStringList>

namespace drawingtest {

// Records every message text while alive; answers with the default button.
struct MessageRecorder {
    QStringList texts;
    MessageRecorder()
    {
        platform::setMessageSink([this](const platform::Message &m) {
            texts << m.text;
            return platform::defaultAnswer(m.style);
        });
    }
    ~MessageRecorder() { platform::setMessageSink({}); }
};

// Empties the tables and loads the writer's eleven columns.
inline void load(const drawing::StoredDrawingWriter &writer)
{
    drawing::VideTablesBin();
    drawing::InitTablesDessin();
    for (const char *column : drawing::ColonnesDessin)
        drawing::chargeColonne(QString::fromLatin1(column), writer.octets(QString::fromLatin1(column)));
}

} // namespace drawingtest
