#!/bin/sh
# Builds one program of the optimised suite and starts it:
#   scripts/run.sh [file]                     the viewer PelivoRun
#   scripts/run.sh --example ShowDicom [file]
#   scripts/run.sh --example SingleViewHost [--tool ruler|note|rectangle|ellipse|magnifier | --cine] [file]
#   scripts/run.sh --example ControlGallery [--frame | --web]
# A program that shows a DICOM file opens the bundled sample CT when none is
# named. Files are named as from the folder the script is started in.
set -eu
usage() {
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

PROGRAM=PelivoRun
if [ "${1:-}" = --example ]; then
    [ "$#" -ge 2 ] || usage
    PROGRAM="$2"
    shift 2
fi
case "$PROGRAM" in
PelivoRun | ControlGallery) NEEDS_DISPLAY=yes ;;
ShowDicom | SingleViewHost) NEEDS_DISPLAY=no ;;
*) echo "run.sh: no example named $PROGRAM" >&2; usage ;;
esac
if [ "$NEEDS_DISPLAY" = yes ] && [ -z "${DISPLAY:-}" ]; then
    echo "$PROGRAM needs an X display: set DISPLAY (for example DISPLAY=:0), or start Xvfb and point DISPLAY at it." >&2
    exit 1
fi

# Arguments naming files become absolute before the build's folder is entered;
# every argument but an option and the tool after --tool names a file.
NAMES_FILE=no
PREVIOUS=
for argument in "$@"; do
    shift
    case "$argument" in
    --*) ;;
    *)
        if [ "$PREVIOUS" != --tool ]; then
            NAMES_FILE=yes
            argument=$(realpath -m -- "$argument")
        fi
        ;;
    esac
    PREVIOUS="$argument"
    set -- "$@" "$argument"
done

cd "$(dirname "$0")/.."
ROOT=$(pwd)
scripts/bootstrap.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target "$PROGRAM"

SAMPLE="$ROOT/build/release/bin/samples/CT-MONO2-16-ankle.dcm"
case "$PROGRAM" in
PelivoRun | ShowDicom | SingleViewHost)
    if [ "$NAMES_FILE" = no ]; then
        set -- "$@" "$SAMPLE"
    fi
    ;;
esac
exec "$ROOT/build/release/bin/$PROGRAM" "$@"
