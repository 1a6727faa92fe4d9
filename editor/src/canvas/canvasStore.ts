// The canvas reaches the editor store through this one module.

export { useEditorStore as useEditor, useEditorStore as editorStore } from '../store/store';
