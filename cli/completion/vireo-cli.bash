# Bash completion for vireo-cli: its commands, each command's options, device names (asked of
# vireo-cli itself, so they never go stale), switch keys and the files each command takes.

_vireo_cli_devices() {
    local cur=$1 program=$2 name quote= IFS=$'\n'
    # A name may be typed inside quotes ("VGA (e800)") or with backslashes (VGA\ \(e800\)).
    [[ $cur == [\"\']* ]] && quote=${cur:0:1}
    local typed=${cur#"$quote"}
    typed=${typed//\\/}
    for name in $("$program" devices --names 2>/dev/null); do
        # Names match without regard to case, as --device takes them.
        [[ ${name,,} == "${typed,,}"* ]] || continue
        if [[ -n $quote ]]; then
            COMPREPLY+=("$quote$name$quote")
        else
            COMPREPLY+=("$(printf '%q' "$name")")
        fi
    done
}

_vireo_cli_files() {
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -f -- "$1"))
}

_vireo_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} program=${COMP_WORDS[0]}
    local commands="add convert run resume stop devices probe options script store help"
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${COMP_WORDS[1]}
    local sliders="--video-quality --audio-quality --brightness --colours --contrast --volume"
    local switches="--device --orientation --settings --switch --no-switch --fps"
    local progress="--quiet --progress=json"
    local add="-o --list --device --settings --audio-stream --subtitles --dvd-subtitle --crop
               --cut $sliders"
    local options
    case $command in
    add) options=$add ;;
    convert)
        options="${add/--list/} --orientation --switch --no-switch --fps $progress
                 --discard-interrupted"
        ;;
    run) options="$switches $progress --discard-interrupted" ;;
    resume) options="$switches $progress" ;;
    devices) options="--names" ;;
    probe) options="--json" ;;
    options) options="--device --orientation --switch --no-switch --fps --font --codepage
                      --subsize" ;;
    script) options="--device --orientation --switch --no-switch --fps --font --codepage
                     --subsize --preview" ;;
    store) options="--dword" ;;
    help)
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
        ;;
    *) return ;;
    esac
    options+=" --verbose --help"

    if [[ $command == store ]] && ((COMP_CWORD == 2)); then
        COMPREPLY=($(compgen -W "get set delete dump" -- "$cur"))
        return
    fi

    # The option whose values are being typed: the nearest option before the word.
    local i option=
    for ((i = COMP_CWORD - 1; i > 1; --i)); do
        if [[ ${COMP_WORDS[i]} == -* ]]; then
            option=${COMP_WORDS[i]}
            break
        fi
    done
    local last=$((COMP_CWORD - 1))
    case $option in
    --switch | --no-switch)
        # A list: every word up to the next option is a key.
        if [[ $cur != -* ]]; then
            COMPREPLY=($(compgen -W "2pass Deinterlace VHQ DirectAudioStreamCopy
                DirectVideoStreamCopy NoAudio Framerate IVTC BFrames XviD volnorm live" -- "$cur"))
            return
        fi
        ;;
    esac
    if [[ $option == "${COMP_WORDS[last]}" ]]; then
        case $option in
        --device)
            _vireo_cli_devices "$cur" "$program"
            return
            ;;
        --orientation)
            COMPREPLY=($(compgen -W "upright right left" -- "$cur"))
            return
            ;;
        --subtitles)
            COMPREPLY=($(compgen -W "auto none" -- "$cur"))
            _vireo_cli_files "$cur"
            return
            ;;
        --settings | --list | -o | --font)
            _vireo_cli_files "$cur"
            return
            ;;
        --video-quality | --audio-quality | --brightness | --colours | --contrast | --volume | \
            --audio-stream | --dvd-subtitle | --crop | --cut | --fps | --codepage | --subsize)
            return # a number or a geometry: nothing to offer
            ;;
        esac
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command != devices && $command != resume ]]; then
        _vireo_cli_files "$cur"
    fi
}

complete -F _vireo_cli vireo-cli
